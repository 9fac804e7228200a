# enum.unique on what is not an enum class, and the __hash__ of members of each enum kind.
import enum


class Plain:
    pass


for target in [Plain, int, 5, "text"]:
    try:
        enum.unique(target)
    except AttributeError as e:
        print("AttributeError", e)


class Color(enum.Enum):
    RED = 1
    CRIMSON = 1


class Level(enum.IntEnum):
    LOW = 5


class Perm(enum.Flag):
    R = 1
    W = 2


class Word(enum.StrEnum):
    Q = "q"


class Keyed(enum.Enum):
    A = 1

    def __hash__(self):
        return 42


print(Color.RED.__hash__() == hash(Color.RED), Color.RED.__hash__() == hash("RED"))
print(Level.LOW.__hash__() == hash(5), Word.Q.__hash__() == hash("q"), Keyed.A.__hash__(), hash(Keyed.A))
print(Perm.R.__hash__() == hash(Perm.R), (Perm.R | Perm.W).__hash__() == hash(Perm.R | Perm.W))
print({Color.CRIMSON: 1}[Color.RED], type(Color.RED.__hash__()).__name__)
try:
    enum.unique(Color)
except ValueError as e:
    print("ValueError", e)
