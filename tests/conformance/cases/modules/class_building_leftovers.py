import abc
import enum
from typing import NewType


def show(f):
    try:
        print(f())
    except Exception as e:
        print(type(e).__name__, e)


# A NewType refuses to be a base, naming the NewType call meant.
UserId = NewType("UserId", int)


def derive():
    class Sub(UserId):
        pass


show(derive)

# ABCMeta called directly makes a class of abc, as its __new__ is abc's code.
X = abc.ABCMeta("X", (), {})
print(X, X.__module__, abc.ABCMeta("Y", (), {"__module__": "mine"}))


class Meta(abc.ABCMeta):
    pass


print(Meta("Z", (abc.ABC,), {}), type(Meta("Z", (), {})).__name__)


# A name missing on a mixin enum member is missing on the enum class.
class N(enum.IntEnum):
    A = 1


class S(enum.StrEnum):
    B = "b"


class F(float, enum.Enum):
    C = 1.5


for member in (N.A, S.B, F.C, enum.IntFlag("Bits", "R W").R):
    show(lambda: member.nothing)
print(N.A.real, S.B.upper(), F.C.is_integer())

# A range with a bound beyond 64 bits is walked by a longrange_iterator.
for r in (range(2**70), range(3), range(-2**65, 0, 2**64)):
    it = iter(r)
    print(type(it).__name__, next(it), type(reversed(r)).__name__)
