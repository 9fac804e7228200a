# A str mixin makes member values strs, auto() values included; an int mixin keeps ints.
from enum import Enum, auto


class C(str, Enum):
    A = auto()
    B = 'x'
    D = auto()
    E = 5


class I(int, Enum):
    A = auto()
    B = auto()


print(repr(C.A.value), repr(C.D.value), repr(C.E.value), C.A == '1', list(C))
print(repr(I.B.value), C('5') is C.E, C.A.upper())
