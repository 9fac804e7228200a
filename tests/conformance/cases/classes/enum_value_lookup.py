# Lookup by value: the values members were made with, each class's own, unhashable ones compared
# as they are now; flag combinations made once; membership and lookup by name.
from enum import Enum, IntEnum, Flag, IntFlag, auto
class E(Enum):
    A = 1
    B = 2
    C = 1.0
    D = [3]
print(E(1), E(1.0), E(True), E([3]), E(E.B), E['C'], E['A'])
for v in (5, 'x', [4]):
    try: print(E(v))
    except ValueError as e: print('VE', e)
E.A._value_ = 5
for v in (1, 5):
    try: print(v, E(v))
    except Exception as e: print(v, repr(e))
class I(Enum):
    A = 1
    def __init__(self, v): self._value_ = v * 10
for v in (1, 10):
    try: print(v, I(v))
    except Exception as e: print(v, repr(e))
class M(Enum):
    A = 1
    @classmethod
    def _missing_(cls, v): return cls.A if v == 9 else None
print(M(9))
try: M(8)
except ValueError as e: print(e)
class F(Flag):
    R = 1; W = 2; X = 4
    RW = 3
x = F.R | F.W | F.X
print(x, F(7) is x, F(3), F(3) is F.RW, x in F, F.RW in F, F.R in F, ~F.R, F(0), list(F), len(F))
class G(IntFlag):
    A = 1; B = 2
print(G(8), G(8) is G(8), G(3), G.A | 8, ~G.A)
try: F(8)
except ValueError as e: print(e)
class N(Enum):
    A = 1
try: N['B']
except KeyError as e: print('KE', e)
try: print(1 in E)
except TypeError as e: print(e)
try: print(E['D'], E.__members__.keys())
except Exception as e: print(repr(e))
from enum import nonmember, unique
class O(Enum):
    X = 1
class P(Enum):
    A = 1
    B = nonmember(O.X)
print(P.B, 'B' in P.__members__)
try: P['B']
except KeyError as e: print('KE', e)
Q = unique(P)
print(list(Q))
P.B = 5
del P.B
print(hasattr(P, 'B'))
print(sorted(F._value2member_map_), E._value2member_map_, I._value2member_map_)
class S(Enum):
    A = 1
    B = 2
    BB = 2
    def __init__(self, v):
        self.seen = list(type(self).__members__)
S.Z = S.A
print(S.A.seen, S.B.seen, list(S.__members__), S._member_map_ is S._member_map_, S.__members__['BB'])
