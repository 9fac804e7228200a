# The hooks an enum class may define (_missing_, _generate_next_value_, _ignore_), auto()
# values taken while the body runs, the body's own refusals, flag member order and the flag
# boundaries.
from enum import CONFORM, EJECT, KEEP, STRICT, Enum, Flag, FlagBoundary, IntFlag, StrEnum, auto


class Color(Enum):
    RED = 1
    GREEN = 2

    @classmethod
    def _missing_(cls, value):
        if isinstance(value, str):
            for member in cls:
                if member.name == value.upper():
                    return member
        if value == 0:
            return 5
        if value == -1:
            raise KeyError(value)
        return None


print(Color("green"), Color(1))
for bad in (7, 0, -1):
    try:
        Color(bad)
    except Exception as e:
        print(type(e).__name__, e, repr(e.__context__))


class Named(Enum):
    def _generate_next_value_(name, start, count, last_values):
        return f"{name.lower()}-{count}-{len(last_values)}"


class Compass(Named):
    NORTH = auto()
    SOUTH = 5
    EAST = auto()


print([m.value for m in Compass])


class Counted(Enum):
    A = auto()
    B = 10
    C = auto()
    D = 3
    E = auto()
    PAIR = (auto(), auto())


class Texts(Enum):
    A = "x"
    B = auto()


print(list(Counted), list(Texts))


class Perm(Flag):
    R = auto()
    W = auto()
    X = auto()
    RW = R | W


print(list(Perm), Perm.RW, Perm(3), Perm(7), repr(Perm(7)), ~Perm.R, Perm(-1))


class Week(Enum):
    _ignore_ = "day extra"
    MON = 1
    for day in range(2):
        extra = day


print(list(Week), hasattr(Week, "day"), hasattr(Week, "_ignore_"))
try:

    class Twice(Enum):
        A = 1
        A = 2

except TypeError as e:
    print("TypeError:", e)
try:

    class Late(Enum):
        A = auto()

        def _generate_next_value_(name, start, count, last_values):
            return 1

except TypeError as e:
    print("TypeError:", e)
try:

    class Reserved(Enum):
        _bad_ = 1

except ValueError as e:
    print("ValueError:", e)


# Members defined out of value order keep their definition order in combinations.
class Mode(Flag):
    R = 4
    W = 2
    X = 1


print(Mode(7), repr(Mode(6)), list(Mode(7)), Mode(6).name, repr(Mode))
try:
    Mode(8)
except ValueError as e:
    print("ValueError:", e)


class Kept(Flag, boundary=KEEP):
    A = 1
    B = 2


class Conformed(Flag, boundary=CONFORM):
    A = 1
    B = 4


class Ejected(Flag, boundary=EJECT):
    A = 1
    B = 2


class Wide(IntFlag):
    A = 1
    B = 2


print(Kept(7), repr(Kept(7)), Conformed(7), Ejected(7), type(Ejected(7)).__name__, repr(Wide(13)))
print(STRICT, repr(KEEP), list(FlagBoundary), isinstance(CONFORM, str))


class Level(StrEnum):
    LOW = auto()
    HIGH = auto()


print(list(Level), Level("high"))
