# Flag and IntFlag operators: existing members, pseudo-members and their names.
from enum import Flag, IntFlag, Enum
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)
class P(Flag):
    X = 1
    W = 2
    R = 4
    RWX = 7
class I(IntFlag):
    A = 1
    B = 2
class Color(Enum):
    RED = 1
show(lambda: P.R | P.X)
show(lambda: str(P.R | P.X))
show(lambda: (P.R | P.W | P.X) is P.RWX)
show(lambda: (P.R | P.R) is P.R)
show(lambda: P.R & P.W)
show(lambda: (P.R & P.W).name)
show(lambda: ~P.R)
show(lambda: ~P.RWX)
show(lambda: P.R ^ P.X)
show(lambda: (P.R | P.X).name)
show(lambda: (P.R | P.X).value)
show(lambda: I.A | 4)
show(lambda: I.A | I.B)
show(lambda: I.A & 1)
show(lambda: ~I.A)
show(lambda: type(I.A | 4).__name__)
show(lambda: 5 | I.A)
show(lambda: I.A | 4 == 5)
show(lambda: (P.R | P.X) is (P.R | P.X))
show(lambda: P.R in (P.R | P.X))
show(lambda: P.W in (P.R | P.X))
show(lambda: bool(P(0)))
show(lambda: list(P.R | P.X))
show(lambda: P.R | 1)
show(lambda: P.R | I.A)
show(lambda: Color.RED | Color.RED)
show(lambda: isinstance(P.R | P.X, P))
show(lambda: P(5))
show(lambda: P(3) is (P.X | P.W))
show(lambda: I.A + 1)
show(lambda: hash(P.R | P.X) == hash(P.R | P.X))


class Q(Flag):
    Z = 1


class WithNone(Flag):
    NONE = 0
    A = 1
    B = 2


show(lambda: P.X | Q.Z)
show(lambda: Q.Z in P.R)
show(lambda: 1 in P.R)
show(lambda: (list(P.X | P.W), list(P.R), list(P.RWX), list(P(0))))
show(lambda: (I(8), I.A ^ I.A, P.X & P.X, ~I(0), I.A in (I.A | I.B)))
show(lambda: (P(0).name, str(P(0)), str(P.X | P.W), (P.X | P.W) == P(3)))
show(lambda: ((WithNone.A & WithNone.B) is WithNone.NONE, ~(WithNone.A | WithNone.B)))
show(lambda: {P.R | P.X: "composite"}[P(5)])
show(lambda: f"{P.R | P.X}|{I.A | I.B}|{I.A | 4:>6}")
show(lambda: [m for m in P])
show(lambda: (list(WithNone), len(WithNone), len(P), list(I)))
