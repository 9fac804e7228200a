from enum import Enum, IntEnum, Flag, auto, unique
import enum


class Color(Enum):
    RED = 1
    GREEN = 2
    BLUE = 3
    CRIMSON = 1

    def describe(self):
        return f"{self.name} is {self.value}"

    @property
    def lower(self):
        return self.name.lower()

    @classmethod
    def default(cls):
        return cls.GREEN


print(Color.RED, repr(Color.GREEN), Color.RED.name, Color.RED.value, Color.BLUE.describe())
print(list(Color), len(Color), [c.name for c in Color], Color.CRIMSON is Color.RED)
print(Color(2), Color["BLUE"], Color(Color.RED), Color.default(), Color.RED.lower)
print(type(Color.RED) is Color, isinstance(Color.RED, Color), isinstance(Color.RED, Enum))
print(Color.RED == Color.RED, Color.RED == 1, Color.RED != Color.GREEN, {Color.RED: "r"}[Color.CRIMSON])
print(sorted(Color.__members__), Color.__members__["CRIMSON"])
try:
    Color(7)
except ValueError as e:
    print("ValueError:", e)
try:
    Color("x")
except ValueError as e:
    print("ValueError:", e)
try:
    Color["PINK"]
except KeyError as e:
    print("KeyError:", e)


class Shape(Enum):
    CIRCLE = auto()
    SQUARE = auto()
    POINT = 10
    LINE = auto()


print([(s.name, s.value) for s in Shape])


class Priority(IntEnum):
    LOW = 1
    HIGH = 2


print(Priority.LOW < Priority.HIGH, Priority.HIGH == 2, Priority.HIGH + 1, int(Priority.LOW))
print(sorted([Priority.HIGH, Priority.LOW]), str(Priority.HIGH), f"{Priority.LOW}")


class Perm(Flag):
    R = auto()
    W = auto()
    X = auto()


print([(p.name, p.value) for p in Perm])
try:

    @unique
    class Dup(Enum):
        A = 1
        B = 1

except ValueError as e:
    print("ValueError:", e)
try:

    class More(Color):
        EXTRA = 9

except TypeError as e:
    print("TypeError:", e)
print(enum.Enum is Enum)
print(Color, repr(Priority), Color.RED in Color, Priority.LOW in Priority, Color.RED in Priority)


# str and int mixins: members are strs and ints that show their names.
class Mode(str, Enum):
    READ = "r"
    WRITE = "w"


class Level(int, Enum):
    LOW = 1
    HIGH = 2


print(Mode.READ == "r", Mode("w"), str(Mode.READ), Mode.READ.upper(), isinstance(Mode.READ, str))
print(Level.HIGH + 1, Level(1), Level.LOW < Level.HIGH, isinstance(Level.LOW, int), repr(Mode.WRITE))
print(sorted(Level, reverse=True), {Mode.READ: 1}["r"], Mode.READ.value)


# Flag combinations: members made for the bits, membership, truth and inversion.
rw = Perm.R | Perm.W
print(rw, repr(rw), Perm.R in rw, Perm.X in rw, rw & Perm.R, bool(Perm.R & Perm.X), rw.value)
print(~Perm.R, Perm(5), Perm(0), repr(Perm(0)), bool(Perm(0)), rw ^ Perm.W, list(Perm))
try:
    Perm.R | 1
except TypeError as e:
    print("TypeError:", e)


class Bits(enum.IntFlag):
    A = 1
    B = 2


print(Bits.A | Bits.B, Bits.A | 4, (Bits.A | Bits.B) == 3, repr(Bits.A | 4), Bits.B & 3)


# The functional form.
Planet = Enum("Planet", "MERCURY VENUS, EARTH")
Size = IntEnum("Size", ["S", "M"])
Pair = Enum("Pair", [("A", 10), ("B", 20)])
Named = Enum("Named", {"X": "x", "Y": "y"})
print(list(Planet), Planet.VENUS.value, Size.M + 1, Pair(20), Named.X.value, Planet.__name__)
