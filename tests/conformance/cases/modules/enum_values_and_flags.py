# Enum values as CPython makes them: StrEnum's str() arguments and refusals, str mixins, the functional API's type= and start=, and ~ of IntFlag and Flag members.
import enum
class M(str, enum.Enum):
    A = 1
    B = ('x',)
print(repr(M.A), repr(M.B), M.A == '1')
for vals in [(1,), (b'a', 'utf-8'), ('a', 'b', 'c', 'd'), ('q',), (None,)]:
    try:
        class S(enum.StrEnum):
            A = vals if len(vals) > 1 else vals[0]
            B = enum.auto()
        print(repr(S.A), repr(S.B))
    except Exception as e:
        print(type(e).__name__, e)
class Planet(str, enum.Enum):
    EARTH = (b'earth', 'utf-8', 'strict')
    def __init__(self, *args):
        self.args = args
print(repr(Planet.EARTH), Planet.EARTH.args)
class Coord(enum.StrEnum):
    X = ('x',)
    def __init__(self, *args):
        self.given = args
print(repr(Coord.X), Coord.X.given)
X = enum.Enum('X', [('A', 'a'), ('B', 'b')], type=str)
print(X.A.upper(), repr(X.A), X.A == 'a', isinstance(X.A, str))
Y = enum.Enum('Y', 'P Q', type=int)
print(Y.P + 1, repr(Y.Q))
Z = enum.Enum('Z', 'P Q', start=10)
print(list(Z), Z.Q.value)
class IF(enum.IntFlag):
    R = 4
    W = 2
class P(enum.IntFlag):
    A = 1
    B = 2
    C = 4
class F(enum.Flag):
    A = 1
    C = 4
for v in (IF.R, IF.W, IF.R | IF.W, IF(0), IF(1), P.A, P.A | P.C, P(0), P(7), F.A, F(0), F.A | F.C):
    print(repr(v), repr(~v))
