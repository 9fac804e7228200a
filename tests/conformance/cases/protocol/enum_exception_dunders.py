# Enum members and exceptions of user exception classes reach the dunders their classes
# define, and otherwise behave as their builtin kinds.
from enum import Enum, IntEnum
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)
class Size(Enum):
    S = 1
    M = 2
    L = 3
    def __lt__(self, other):
        if type(self) is type(other):
            return self.value < other.value
        return NotImplemented
    def __add__(self, n):
        return Size(self.value + n)
class N(IntEnum):
    A = 1
    B = 2
class Plain(Enum):
    X = 1
show(lambda: sorted([Size.L, Size.S, Size.M]))
show(lambda: (Size.S < Size.L, Size.L > Size.S, max(Size.S, Size.L), Size.S + 1))
show(lambda: Size.S <= Size.M)
show(lambda: (N.A < N.B, N.A + 1, sorted([N.B, N.A, 0]), N.A == 1, N.B != 2, {N.A: 1}[1]))
show(lambda: (Plain.X == Plain.X, Plain.X != Plain.X, Plain.X == 1))
show(lambda: Plain.X < Plain.X)
show(lambda: sorted([Plain.X, Plain.X]))
class E(Exception):
    def __eq__(self, o): return isinstance(o, E) and self.args == o.args
    def __hash__(self): return hash(self.args)
    def __add__(self, o): return "added"
show(lambda: (E(1) == E(1), E(1) != E(2), E(1) + 5, E(1) in [E(1)], len({E(1), E(1)})))


class Ordered(Enum):
    LOW = 1
    HIGH = 2

    def __eq__(self, other):
        return self is other


show(lambda: hash(Ordered.LOW))
show(lambda: hash(N.A) == hash(1))


class Level(Enum):
    OFF = 0
    ON = 1

    def __bool__(self):
        return self.value != 0


class Empty(Exception):
    def __len__(self):
        return 0


show(lambda: (bool(Level.OFF), bool(Level.ON), not Level.OFF, bool(Empty()), bool(Plain.X)))
