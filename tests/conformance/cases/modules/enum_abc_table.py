# enum and abc against the host: member lookup, the kinds of enums, auto, unique, functional enums, abstract classes and registered virtual subclasses.

import enum, abc
from enum import Enum, IntEnum, Flag, IntFlag, StrEnum, auto, unique
class Color(Enum):
    RED = 1
    GREEN = 2
    BLUE = 3
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)

show('Color.RED', lambda: (Color.RED))
show('Color(2)', lambda: (Color(2)))
show("Color['BLUE']", lambda: (Color['BLUE']))
show('Color(5)', lambda: (Color(5)))
show("Color['X']", lambda: (Color['X']))
show('list(Color)', lambda: (list(Color)))
show('len(Color)', lambda: (len(Color)))
show('Color.RED.name, Color.RED.value', lambda: (Color.RED.name, Color.RED.value))
show('Color.RED is Color(1)', lambda: (Color.RED is Color(1)))
show('Color.RED == 1', lambda: (Color.RED == 1))
show('Color.RED in Color', lambda: (Color.RED in Color))
show('1 in Color', lambda: (1 in Color))
show('str(Color.RED), repr(Color.RED), format(Color.RED)', lambda: (str(Color.RED), repr(Color.RED), format(Color.RED)))
show('hash(Color.RED) == hash(Color.RED)', lambda: (hash(Color.RED) == hash(Color.RED)))
show('Color.RED.__hash__() == hash(Color.RED)', lambda: (Color.RED.__hash__() == hash(Color.RED)))
show('Color.RED < Color.GREEN', lambda: (Color.RED < Color.GREEN))
def case_1():
    Color.RED = 5
    return (1)
show('Color.RED = 5; 1', case_1)
show('type(Color.RED)', lambda: (type(Color.RED)))
show('isinstance(Color.RED, Color)', lambda: (isinstance(Color.RED, Color)))
class Num(IntEnum):
    ONE = 1
    TWO = 2
show('Num.ONE + 1, Num.TWO > Num.ONE, str(Num.ONE), repr(Num.ONE), format(Num.ONE)', lambda: (Num.ONE + 1, Num.TWO > Num.ONE, str(Num.ONE), repr(Num.ONE), format(Num.ONE)))
show('Num(2)', lambda: (Num(2)))
class Perm(Flag):
    R = 4
    W = 2
    X = 1
show('Perm.R | Perm.W', lambda: (Perm.R | Perm.W))
show('Perm(7)', lambda: (Perm(7)))
show('Perm.R & Perm.W', lambda: (Perm.R & Perm.W))
show('~Perm.R', lambda: (~Perm.R))
show('Perm(0)', lambda: (Perm(0)))
show('list(Perm.R | Perm.X)', lambda: (list(Perm.R | Perm.X)))
show('Perm.R in (Perm.R | Perm.W)', lambda: (Perm.R in (Perm.R | Perm.W)))
class IP(IntFlag):
    A = 1
    B = 2
show('IP.A | 4', lambda: (IP.A | 4))
show('IP(3)', lambda: (IP(3)))
class S(StrEnum):
    A = auto()
    B = 'bee'
show("S.A, S.B, S.A.upper(), str(S.B), S('bee')", lambda: (S.A, S.B, S.A.upper(), str(S.B), S('bee')))
class Au(Enum):
    X = auto()
    Y = auto()
show('Au.X.value, Au.Y.value', lambda: (Au.X.value, Au.Y.value))
class Alias(Enum):
    A = 1
    B = 1
show('Alias.B, list(Alias), dict(Alias.__members__)', lambda: (Alias.B, list(Alias), dict(Alias.__members__)))
show('unique(Alias)', lambda: (unique(Alias)))
show('unique(Color) is Color', lambda: (unique(Color) is Color))
show('unique(int)', lambda: (unique(int)))
class Planet(Enum):
    EARTH = (5.97, 6.37)
    def __init__(self, mass, radius):
        self.mass = mass
        self.radius = radius
show('Planet.EARTH.mass', lambda: (Planet.EARTH.mass))
class WithMethod(Enum):
    A = 1
    def describe(self):
        return f'{self.name}:{self.value}'
    @classmethod
    def first(cls):
        return list(cls)[0]
show('WithMethod.A.describe(), WithMethod.first()', lambda: (WithMethod.A.describe(), WithMethod.first()))
show("Enum('Dyn', 'A B C').B", lambda: (Enum('Dyn', 'A B C').B))
show("Enum('Dyn', ['X', 'Y']).Y.value", lambda: (Enum('Dyn', ['X', 'Y']).Y.value))
show("Enum('Dyn', [('P', 5)]).P.value", lambda: (Enum('Dyn', [('P', 5)]).P.value))
class Empty(Enum):
    pass
def case_2():
    class Sub(Color): pass
    return (1)
show('class Sub(Color): pass; 1', case_2)
class Base(abc.ABC):
    @abc.abstractmethod
    def f(self): ...
    @property
    @abc.abstractmethod
    def p(self): ...
show('Base()', lambda: (Base()))
class Impl(Base):
    def f(self): return 1
show('Impl()', lambda: (Impl()))
class Full(Impl):
    @property
    def p(self): return 2
show('Full().p, Full().f()', lambda: (Full().p, Full().f()))
show('isinstance(Full(), Base), issubclass(Full, Base)', lambda: (isinstance(Full(), Base), issubclass(Full, Base)))
show('Base.__abstractmethods__', lambda: (Base.__abstractmethods__))
show('Impl.__abstractmethods__', lambda: (Impl.__abstractmethods__))
class Meta(metaclass=abc.ABCMeta):
    pass
Meta.register(int)
show('issubclass(int, Meta), isinstance(1, Meta)', lambda: (issubclass(int, Meta), isinstance(1, Meta)))
show('type(Base)', lambda: (type(Base)))
show('abc.abstractproperty(lambda self: 1).__isabstractmethod__', lambda: (abc.abstractproperty(lambda self: 1).__isabstractmethod__))
@Meta.register
class Virtual:
    pass
show("issubclass(Virtual, Meta), isinstance(Virtual(), Meta), issubclass(str, Meta), isinstance('a', Meta)", lambda: (issubclass(Virtual, Meta), isinstance(Virtual(), Meta), issubclass(str, Meta), isinstance('a', Meta)))
class SubMeta(Meta):
    pass
show('issubclass(int, SubMeta), issubclass(SubMeta, Meta)', lambda: (issubclass(int, SubMeta), issubclass(SubMeta, Meta)))
show('Meta.register(5)', lambda: (Meta.register(5)))
