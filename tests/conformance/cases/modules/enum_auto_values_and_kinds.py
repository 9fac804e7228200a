import enum
from enum import Enum, IntEnum, StrEnum, Flag, IntFlag, auto
class A(Enum):
    X = auto(5)
    Y = auto()
    Z = auto('z')
try:
    print('[(m.name, m.value) for m in A]', '->', repr(([(m.name, m.value) for m in A])))
except BaseException as _e:
    print('[(m.name, m.value) for m in A]', '!>', type(_e).__name__, _e)
try:
    print('repr(auto(3))', '->', repr((repr(auto(3)))))
except BaseException as _e:
    print('repr(auto(3))', '!>', type(_e).__name__, _e)
try:
    print('auto(3).value', '->', repr((auto(3).value)))
except BaseException as _e:
    print('auto(3).value', '!>', type(_e).__name__, _e)
class C(IntEnum):
    LOW = 1
    HIGH = 10
try:
    print('(C.LOW < C.HIGH, C.LOW + 1, C.HIGH * 2, sorted([C.HIGH, C.LOW]))', '->', repr(((C.LOW < C.HIGH, C.LOW + 1, C.HIGH * 2, sorted([C.HIGH, C.LOW])))))
except BaseException as _e:
    print('(C.LOW < C.HIGH, C.LOW + 1, C.HIGH * 2, sorted([C.HIGH, C.LOW]))', '!>', type(_e).__name__, _e)
try:
    print("(format(C.HIGH, '04d'), f'{C.LOW:>5}', str(C.LOW), repr(C.LOW), '%d' % C.HIGH)", '->', repr(((format(C.HIGH, '04d'), f'{C.LOW:>5}', str(C.LOW), repr(C.LOW), '%d' % C.HIGH))))
except BaseException as _e:
    print("(format(C.HIGH, '04d'), f'{C.LOW:>5}', str(C.LOW), repr(C.LOW), '%d' % C.HIGH)", '!>', type(_e).__name__, _e)
try:
    print("(C(10), C['LOW'], C.LOW.name, C.LOW.value, hash(C.LOW) == hash(C.LOW))", '->', repr(((C(10), C['LOW'], C.LOW.name, C.LOW.value, hash(C.LOW) == hash(C.LOW)))))
except BaseException as _e:
    print("(C(10), C['LOW'], C.LOW.name, C.LOW.value, hash(C.LOW) == hash(C.LOW))", '!>', type(_e).__name__, _e)
try:
    print('C(3)', '->', repr((C(3))))
except BaseException as _e:
    print('C(3)', '!>', type(_e).__name__, _e)
try:
    print("C['NOPE']", '->', repr((C['NOPE'])))
except BaseException as _e:
    print("C['NOPE']", '!>', type(_e).__name__, _e)
class S(StrEnum):
    RED = auto()
    GREEN = 'g'
try:
    print("(S.RED, S.RED.upper(), S.GREEN + '!', format(S.RED, '^7'), S('g'))", '->', repr(((S.RED, S.RED.upper(), S.GREEN + '!', format(S.RED, '^7'), S('g')))))
except BaseException as _e:
    print("(S.RED, S.RED.upper(), S.GREEN + '!', format(S.RED, '^7'), S('g'))", '!>', type(_e).__name__, _e)
class P(Flag):
    R = auto()
    W = auto()
    X = auto()
    RW = R | W
try:
    print('(list(P), P.RW, P.R | P.X, ~P.RW, P.RW & P.W, P(0), bool(P(0)), P.RW.value)', '->', repr(((list(P), P.RW, P.R | P.X, ~P.RW, P.RW & P.W, P(0), bool(P(0)), P.RW.value))))
except BaseException as _e:
    print('(list(P), P.RW, P.R | P.X, ~P.RW, P.RW & P.W, P(0), bool(P(0)), P.RW.value)', '!>', type(_e).__name__, _e)
try:
    print('(P.R in P.RW, P.X in P.RW, [m.name for m in P.RW], len(P.RW))', '->', repr(((P.R in P.RW, P.X in P.RW, [m.name for m in P.RW], len(P.RW)))))
except BaseException as _e:
    print('(P.R in P.RW, P.X in P.RW, [m.name for m in P.RW], len(P.RW))', '!>', type(_e).__name__, _e)
class IP(IntFlag):
    A = 1
    B = 2
try:
    print('(IP.A | 4, IP(7), list(IP(7)), IP.A & 3, IP.A ^ IP.B, ~IP.A, IP(0) == 0)', '->', repr(((IP.A | 4, IP(7), list(IP(7)), IP.A & 3, IP.A ^ IP.B, ~IP.A, IP(0) == 0))))
except BaseException as _e:
    print('(IP.A | 4, IP(7), list(IP(7)), IP.A & 3, IP.A ^ IP.B, ~IP.A, IP(0) == 0)', '!>', type(_e).__name__, _e)
class Planet(Enum):
    EARTH = (5.97e24, 6.37e6)
    MARS = (6.42e23, 3.39e6)
    def __init__(self, mass, radius):
        self.mass = mass
        self.radius = radius
    @property
    def g(self):
        return round(6.67e-11 * self.mass / self.radius ** 2, 2)
try:
    print('(Planet.EARTH.g, Planet.MARS.mass, Planet((6.42e23, 3.39e6)))', '->', repr(((Planet.EARTH.g, Planet.MARS.mass, Planet((6.42e23, 3.39e6))))))
except BaseException as _e:
    print('(Planet.EARTH.g, Planet.MARS.mass, Planet((6.42e23, 3.39e6)))', '!>', type(_e).__name__, _e)
class Ord(Enum):
    A = 1
    B = 2
try:
    print('Ord.A < Ord.B', '->', repr((Ord.A < Ord.B)))
except BaseException as _e:
    print('Ord.A < Ord.B', '!>', type(_e).__name__, _e)
try:
    print('(Ord.A == 1, Ord.A is Ord(1), Ord.A != Ord.B, {Ord.A: 1}[Ord.A])', '->', repr(((Ord.A == 1, Ord.A is Ord(1), Ord.A != Ord.B, {Ord.A: 1}[Ord.A]))))
except BaseException as _e:
    print('(Ord.A == 1, Ord.A is Ord(1), Ord.A != Ord.B, {Ord.A: 1}[Ord.A])', '!>', type(_e).__name__, _e)
try:
    print('(Ord.__members__.keys(), list(reversed(Ord)), Ord.A in Ord, 1 in Ord)', '->', repr(((Ord.__members__.keys(), list(reversed(Ord)), Ord.A in Ord, 1 in Ord))))
except BaseException as _e:
    print('(Ord.__members__.keys(), list(reversed(Ord)), Ord.A in Ord, 1 in Ord)', '!>', type(_e).__name__, _e)
F = Enum('F', [('X', 10), ('Y', 20)], module=__name__, qualname='F')
try:
    print('(list(F), F.X.value, F.__qualname__)', '->', repr(((list(F), F.X.value, F.__qualname__))))
except BaseException as _e:
    print('(list(F), F.X.value, F.__qualname__)', '!>', type(_e).__name__, _e)
G = IntEnum('G', 'a b c', start=0)
try:
    print('[(g.name, g.value) for g in G]', '->', repr(([(g.name, g.value) for g in G])))
except BaseException as _e:
    print('[(g.name, g.value) for g in G]', '!>', type(_e).__name__, _e)
try:
    print("Enum('H', {'p': 1, 'q': 2}).q", '->', repr((Enum('H', {'p': 1, 'q': 2}).q)))
except BaseException as _e:
    print("Enum('H', {'p': 1, 'q': 2}).q", '!>', type(_e).__name__, _e)
try:
    class Bad(Enum):
        A = 1
        A = 2
except TypeError as e: print(e)
try:
    class Ext(Ord): pass
except TypeError as e: print(e)
class Base(Enum):
    def describe(self): return f'{self.name}={self.value}'
class Sub(Base):
    K = 7
try:
    print('Sub.K.describe()', '->', repr((Sub.K.describe())))
except BaseException as _e:
    print('Sub.K.describe()', '!>', type(_e).__name__, _e)
try:
    print('(type(Sub.K), isinstance(Sub.K, Base), Sub.__name__)', '->', repr(((type(Sub.K), isinstance(Sub.K, Base), Sub.__name__))))
except BaseException as _e:
    print('(type(Sub.K), isinstance(Sub.K, Base), Sub.__name__)', '!>', type(_e).__name__, _e)
try:
    print('Ord.A.__class__.__name__', '->', repr((Ord.A.__class__.__name__)))
except BaseException as _e:
    print('Ord.A.__class__.__name__', '!>', type(_e).__name__, _e)
