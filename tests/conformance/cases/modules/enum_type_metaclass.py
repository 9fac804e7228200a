# Enum classes are of the metaclass EnumType (EnumMeta its older name), as in CPython 3.11.
import enum
from enum import Enum, IntEnum, Flag
class Color(Enum):
    RED = 1
    GREEN = 2
print(type(Color), isinstance(Color, enum.EnumMeta), isinstance(Color, enum.EnumType), type(Color) is enum.EnumMeta)
print(list(Color), len(Color), Color['RED'], Color(2), Color.RED in Color)
class N(IntEnum):
    A = 1
print(type(N), N.A + 1, isinstance(N, enum.EnumMeta))
class F(Flag):
    A = 1
    B = 2
print(type(F), F.A | F.B, list(F))
class Meta(enum.EnumMeta):
    pass
class E2(Enum, metaclass=Meta):
    X = 1
print(type(E2).__name__, E2.X)
print(Enum('D', 'a b').a, type(Enum('D', 'a b')))
