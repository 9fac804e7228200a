# Methods of builtin types and of Enum stored in a class body: a member of an enum mixing in a
# builtin type is a value of it, Enum.__str__ names a member, and methods that call back into
# themselves reach the recursion limit.
import enum
from enum import Enum, IntEnum
from dataclasses import dataclass
class Color(str, Enum):
    RED = "red"
    __str__ = str.__str__
class Num(IntEnum):
    ONE = 1
    __str__ = int.__repr__
class Plain(Enum):
    A = "a"
    __str__ = Enum.__str__
    def __format__(self, spec): return "fmt:" + self.value
print(str(Color.RED), f"{Color.RED}", Color.RED, repr(Color.RED), str(Num.ONE), f"{Num.ONE}", Plain.A, f"{Plain.A}")
@dataclass
class P:
    x: int
    __hash__ = object.__hash__
p = P(1)
print(hash(p) == hash(p), p == P(1), len({p, P(1)}))
@dataclass(frozen=True)
class Q:
    x: int
    __repr__ = object.__repr__
print(repr(Q(1)).startswith("<__main__.Q object"), hash(Q(1)) == hash(Q(1)))
class R(dict):
    __repr__ = object.__repr__
    __str__ = dict.__repr__
print(repr(R(a=1)).startswith("<__main__.R object"), str(R(a=1)))


class P2(Enum):
    A = "a"


class Q2(Enum):
    A = "a"
    __repr__ = Enum.__str__


class Bits(enum.Flag):
    R = 1
    W = 2
    __str__ = Enum.__str__


print(Enum.__str__(P2.A), P2.__str__(P2.A), repr(Q2.A), Bits.R | Bits.W, Bits.R)


class Loops:
    __eq__ = object.__ne__


class Mirror:
    __repr__ = object.__str__


for call in [lambda: Loops() == Loops(), lambda: repr(Mirror()), lambda: str(Mirror())]:
    try:
        call()
    except RecursionError:
        print("RecursionError")
