# Enum members as objects: values spread into the class's __init__ or __new__ (which sets
# _value_), their own attributes, the class's text methods, members that cannot be rebound,
# and the tables of names and values the class keeps.
from enum import Enum, Flag


class Planet(Enum):
    MERCURY = (3.3e23, 2.4e6)
    EARTH = (5.9e24, 6.3e6)

    def __init__(self, mass, radius):
        self.mass = mass
        self.radius = radius

    @property
    def gravity(self):
        return round(self.mass / self.radius**2 / 1e10, 3)


print(Planet.EARTH.mass, Planet.EARTH.gravity, Planet.EARTH.value, Planet((3.3e23, 2.4e6)))


class Coord(Enum):
    def __new__(cls, value, label):
        member = object.__new__(cls)
        member._value_ = value
        member.label = label
        return member

    X = (1, "ex")
    Y = (2, "why")


print(Coord.X.value, Coord.X.label, Coord(2), list(Coord))


class Shown(Enum):
    A = 1
    B = 2

    def __str__(self):
        return "str " + self.name

    def __repr__(self):
        return "repr " + self.name

    def __format__(self, spec):
        return "format " + spec


print(Shown.A, repr(Shown.A), [Shown.B], f"{Shown.A:>5}", format(Shown.B, "x"))
print(Shown._member_names_, Shown._member_map_, Shown._value2member_map_)

Shown.A.note = "kept"
print(Shown.A.note, Shown(1).note)
for action in ("reassign", "delete", "value"):
    try:
        if action == "reassign":
            Shown.A = 3
        elif action == "delete":
            del Shown.A
        else:
            Shown.A.value = 3
    except AttributeError as e:
        print("AttributeError:", e)
try:
    Shown()
except TypeError as e:
    print("TypeError:", e)


class Bits(Flag):
    X = 1
    Y = 2
    Z = 4


print(list(reversed(Shown)), list(reversed(Bits)), len(Bits.X | Bits.Z), len(Bits(0)))
