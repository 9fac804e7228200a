import enum
from enum import Enum, IntEnum, StrEnum, Flag, IntFlag, auto, unique
class C(Enum):
    A = 1
    B = enum.member(len)
    C = enum.nonmember(3)
    def f(self): return 1
try:
    print('list(C)', '->', repr((list(C))))
except BaseException as _e:
    print('list(C)', '!>', type(_e).__name__, _e)
try:
    print('C.C', '->', repr((C.C)))
except BaseException as _e:
    print('C.C', '!>', type(_e).__name__, _e)
try:
    print('C.B.value()', '->', repr((C.B.value())))
except BaseException as _e:
    print('C.B.value()', '!>', type(_e).__name__, _e)
try:
    print('C.A', '->', repr((C.A)))
except BaseException as _e:
    print('C.A', '!>', type(_e).__name__, _e)
try:
    print('C.__members__', '->', repr((C.__members__)))
except BaseException as _e:
    print('C.__members__', '!>', type(_e).__name__, _e)
@enum.verify(enum.UNIQUE)
class U(Enum):
    A = 1
    B = 2
try:
    print('list(U)', '->', repr((list(U))))
except BaseException as _e:
    print('list(U)', '!>', type(_e).__name__, _e)
try:
    @enum.verify(enum.UNIQUE)
    class U2(Enum):
        A = 1
        B = 1
except ValueError as e: print(e)
try:
    @enum.verify(enum.CONTINUOUS)
    class U3(IntEnum):
        A = 1
        B = 3
except ValueError as e: print(e)
try:
    @enum.verify(enum.NAMED_FLAGS)
    class U4(Flag):
        A = 1
        B = 2
        C = 7
except ValueError as e: print(e)
try:
    @enum.verify(enum.CONTINUOUS)
    class U5(Flag):
        A = 1
        B = 4
except ValueError as e: print(e)
try:
    print('enum.UNIQUE', '->', repr((enum.UNIQUE)))
except BaseException as _e:
    print('enum.UNIQUE', '!>', type(_e).__name__, _e)
try:
    print('repr(enum.UNIQUE)', '->', repr((repr(enum.UNIQUE))))
except BaseException as _e:
    print('repr(enum.UNIQUE)', '!>', type(_e).__name__, _e)
try:
    print('enum.EnumCheck.__members__', '->', repr((enum.EnumCheck.__members__)))
except BaseException as _e:
    print('enum.EnumCheck.__members__', '!>', type(_e).__name__, _e)
try:
    print('enum.FlagBoundary.__members__', '->', repr((enum.FlagBoundary.__members__)))
except BaseException as _e:
    print('enum.FlagBoundary.__members__', '!>', type(_e).__name__, _e)
try:
    print('(enum.STRICT, enum.CONFORM, enum.EJECT, enum.KEEP)', '->', repr(((enum.STRICT, enum.CONFORM, enum.EJECT, enum.KEEP))))
except BaseException as _e:
    print('(enum.STRICT, enum.CONFORM, enum.EJECT, enum.KEEP)', '!>', type(_e).__name__, _e)
class RI(int, enum.ReprEnum):
    A = 1
try:
    print('RI.A', '->', repr((RI.A)))
except BaseException as _e:
    print('RI.A', '!>', type(_e).__name__, _e)
try:
    print('str(RI.A)', '->', repr((str(RI.A))))
except BaseException as _e:
    print('str(RI.A)', '!>', type(_e).__name__, _e)
try:
    print('format(RI.A)', '->', repr((format(RI.A))))
except BaseException as _e:
    print('format(RI.A)', '!>', type(_e).__name__, _e)
try:
    print("f'{RI.A}'", '->', repr((f'{RI.A}')))
except BaseException as _e:
    print("f'{RI.A}'", '!>', type(_e).__name__, _e)
class S(StrEnum):
    A = 'a'
    B = auto()
try:
    print('S.A', '->', repr((S.A)))
except BaseException as _e:
    print('S.A', '!>', type(_e).__name__, _e)
try:
    print('str(S.A)', '->', repr((str(S.A))))
except BaseException as _e:
    print('str(S.A)', '!>', type(_e).__name__, _e)
try:
    print('format(S.A)', '->', repr((format(S.A))))
except BaseException as _e:
    print('format(S.A)', '!>', type(_e).__name__, _e)
try:
    print('S.B', '->', repr((S.B)))
except BaseException as _e:
    print('S.B', '!>', type(_e).__name__, _e)
try:
    print("S.A == 'a'", '->', repr((S.A == 'a')))
except BaseException as _e:
    print("S.A == 'a'", '!>', type(_e).__name__, _e)
try:
    print("f'{S.A:>3}'", '->', repr((f'{S.A:>3}')))
except BaseException as _e:
    print("f'{S.A:>3}'", '!>', type(_e).__name__, _e)
class IF(IntFlag):
    R = 4
    W = 2
    X = 1
try:
    print('IF.R | IF.W', '->', repr((IF.R | IF.W)))
except BaseException as _e:
    print('IF.R | IF.W', '!>', type(_e).__name__, _e)
try:
    print('str(IF.R | IF.W)', '->', repr((str(IF.R | IF.W))))
except BaseException as _e:
    print('str(IF.R | IF.W)', '!>', type(_e).__name__, _e)
try:
    print('format(IF.R | IF.W)', '->', repr((format(IF.R | IF.W))))
except BaseException as _e:
    print('format(IF.R | IF.W)', '!>', type(_e).__name__, _e)
try:
    print('IF(0)', '->', repr((IF(0))))
except BaseException as _e:
    print('IF(0)', '!>', type(_e).__name__, _e)
try:
    print('IF(8)', '->', repr((IF(8))))
except BaseException as _e:
    print('IF(8)', '!>', type(_e).__name__, _e)
try:
    print('IF(15)', '->', repr((IF(15))))
except BaseException as _e:
    print('IF(15)', '!>', type(_e).__name__, _e)
try:
    print('~IF.R', '->', repr((~IF.R)))
except BaseException as _e:
    print('~IF.R', '!>', type(_e).__name__, _e)
try:
    print('str(IF.R)', '->', repr((str(IF.R))))
except BaseException as _e:
    print('str(IF.R)', '!>', type(_e).__name__, _e)
try:
    print('IF.R + 1', '->', repr((IF.R + 1)))
except BaseException as _e:
    print('IF.R + 1', '!>', type(_e).__name__, _e)
try:
    print('repr(IF.R | 8)', '->', repr((repr(IF.R | 8))))
except BaseException as _e:
    print('repr(IF.R | 8)', '!>', type(_e).__name__, _e)
class F(Flag):
    R = 4
    W = 2
    X = 1
try:
    print('F.R | F.W', '->', repr((F.R | F.W)))
except BaseException as _e:
    print('F.R | F.W', '!>', type(_e).__name__, _e)
try:
    print('str(F.R | F.W)', '->', repr((str(F.R | F.W))))
except BaseException as _e:
    print('str(F.R | F.W)', '!>', type(_e).__name__, _e)
try:
    print('F(0)', '->', repr((F(0))))
except BaseException as _e:
    print('F(0)', '!>', type(_e).__name__, _e)
try:
    print('F(8)', '->', repr((F(8))))
except BaseException as _e:
    print('F(8)', '!>', type(_e).__name__, _e)
try:
    print('~F.R', '->', repr((~F.R)))
except BaseException as _e:
    print('~F.R', '!>', type(_e).__name__, _e)
try:
    print('list(F.R | F.W)', '->', repr((list(F.R | F.W))))
except BaseException as _e:
    print('list(F.R | F.W)', '!>', type(_e).__name__, _e)
try:
    print('len(F.R | F.W)', '->', repr((len(F.R | F.W))))
except BaseException as _e:
    print('len(F.R | F.W)', '!>', type(_e).__name__, _e)
try:
    print('F.R in (F.R | F.W)', '->', repr((F.R in (F.R | F.W))))
except BaseException as _e:
    print('F.R in (F.R | F.W)', '!>', type(_e).__name__, _e)
try:
    print('(F.R|F.W).name', '->', repr(((F.R|F.W).name)))
except BaseException as _e:
    print('(F.R|F.W).name', '!>', type(_e).__name__, _e)
try:
    print('F(0).name', '->', repr((F(0).name)))
except BaseException as _e:
    print('F(0).name', '!>', type(_e).__name__, _e)
class FS(Flag, boundary=enum.STRICT):
    A = 1
    B = 2
try:
    print('FS(4)', '->', repr((FS(4))))
except BaseException as _e:
    print('FS(4)', '!>', type(_e).__name__, _e)
try:
    print('FS(3)', '->', repr((FS(3))))
except BaseException as _e:
    print('FS(3)', '!>', type(_e).__name__, _e)
class FC(Flag, boundary=enum.CONFORM):
    A = 1
    B = 2
try:
    print('FC(7)', '->', repr((FC(7))))
except BaseException as _e:
    print('FC(7)', '!>', type(_e).__name__, _e)
try:
    print('FC(4)', '->', repr((FC(4))))
except BaseException as _e:
    print('FC(4)', '!>', type(_e).__name__, _e)
class FE(Flag, boundary=enum.EJECT):
    A = 1
    B = 2
try:
    print('FE(7)', '->', repr((FE(7))))
except BaseException as _e:
    print('FE(7)', '!>', type(_e).__name__, _e)
try:
    print('FE(3)', '->', repr((FE(3))))
except BaseException as _e:
    print('FE(3)', '!>', type(_e).__name__, _e)
class FK(Flag, boundary=enum.KEEP):
    A = 1
    B = 2
try:
    print('FK(7)', '->', repr((FK(7))))
except BaseException as _e:
    print('FK(7)', '!>', type(_e).__name__, _e)
try:
    print('FK(7).name', '->', repr((FK(7).name)))
except BaseException as _e:
    print('FK(7).name', '!>', type(_e).__name__, _e)
try:
    print('FK(4)', '->', repr((FK(4))))
except BaseException as _e:
    print('FK(4)', '!>', type(_e).__name__, _e)
try:
    print('~FK.A', '->', repr((~FK.A)))
except BaseException as _e:
    print('~FK.A', '!>', type(_e).__name__, _e)
try:
    print('F._boundary_', '->', repr((F._boundary_)))
except BaseException as _e:
    print('F._boundary_', '!>', type(_e).__name__, _e)
try:
    print('IF._boundary_', '->', repr((IF._boundary_)))
except BaseException as _e:
    print('IF._boundary_', '!>', type(_e).__name__, _e)
try:
    print('FS._boundary_', '->', repr((FS._boundary_)))
except BaseException as _e:
    print('FS._boundary_', '!>', type(_e).__name__, _e)
class G(Enum):
    def _generate_next_value_(name, start, count, last_values):
        return name.lower() + str(count)
    X = auto()
    Y = auto()
try:
    print('list(G)', '->', repr((list(G))))
except BaseException as _e:
    print('list(G)', '!>', type(_e).__name__, _e)
try:
    print('[g.value for g in G]', '->', repr(([g.value for g in G])))
except BaseException as _e:
    print('[g.value for g in G]', '!>', type(_e).__name__, _e)
class M(Enum):
    A = 1
    @classmethod
    def _missing_(cls, value):
        if value == 'a': return cls.A
        return None
try:
    print("M('a')", '->', repr((M('a'))))
except BaseException as _e:
    print("M('a')", '!>', type(_e).__name__, _e)
try:
    print("M('b')", '->', repr((M('b'))))
except BaseException as _e:
    print("M('b')", '!>', type(_e).__name__, _e)
class I(Enum):
    _ignore_ = ['tmp', 'j']
    A = 1
    for j in range(2): tmp = j
try:
    print('list(I)', '->', repr((list(I))))
except BaseException as _e:
    print('list(I)', '!>', type(_e).__name__, _e)
try:
    print("hasattr(I, 'tmp')", '->', repr((hasattr(I, 'tmp'))))
except BaseException as _e:
    print("hasattr(I, 'tmp')", '!>', type(_e).__name__, _e)
class I2(Enum):
    _ignore_ = 'x y'
    x = 1
    A = 2
try:
    print('list(I2)', '->', repr((list(I2))))
except BaseException as _e:
    print('list(I2)', '!>', type(_e).__name__, _e)
@enum.global_enum
class GE(Enum):
    GA = 1
    GB = 2
try:
    print('GE.GA', '->', repr((GE.GA)))
except BaseException as _e:
    print('GE.GA', '!>', type(_e).__name__, _e)
try:
    print('repr(GE.GA)', '->', repr((repr(GE.GA))))
except BaseException as _e:
    print('repr(GE.GA)', '!>', type(_e).__name__, _e)
try:
    print('str(GE.GA)', '->', repr((str(GE.GA))))
except BaseException as _e:
    print('str(GE.GA)', '!>', type(_e).__name__, _e)
try:
    print('GA', '->', repr((GA)))
except BaseException as _e:
    print('GA', '!>', type(_e).__name__, _e)
@enum.global_enum
class GF(IntFlag):
    P = 1
    Q = 2
try:
    print('GF.P | GF.Q', '->', repr((GF.P | GF.Q)))
except BaseException as _e:
    print('GF.P | GF.Q', '!>', type(_e).__name__, _e)
try:
    print('GF.P', '->', repr((GF.P)))
except BaseException as _e:
    print('GF.P', '!>', type(_e).__name__, _e)
try:
    print('str(GF.P)', '->', repr((str(GF.P))))
except BaseException as _e:
    print('str(GF.P)', '!>', type(_e).__name__, _e)
class A2(Enum):
    X = auto()
    Y = auto()
    Z = 10
    W = auto()
try:
    print('[a.value for a in A2]', '->', repr(([a.value for a in A2])))
except BaseException as _e:
    print('[a.value for a in A2]', '!>', type(_e).__name__, _e)
class A3(IntFlag):
    X = auto()
    Y = auto()
    Z = auto()
try:
    print('[a.value for a in A3]', '->', repr(([a.value for a in A3])))
except BaseException as _e:
    print('[a.value for a in A3]', '!>', type(_e).__name__, _e)
class A4(StrEnum):
    Xy = auto()
try:
    print('A4.Xy.value', '->', repr((A4.Xy.value)))
except BaseException as _e:
    print('A4.Xy.value', '!>', type(_e).__name__, _e)
try:
    print('enum.EnumType', '->', repr((enum.EnumType)))
except BaseException as _e:
    print('enum.EnumType', '!>', type(_e).__name__, _e)
try:
    print('enum.EnumMeta', '->', repr((enum.EnumMeta)))
except BaseException as _e:
    print('enum.EnumMeta', '!>', type(_e).__name__, _e)
try:
    print('type(C)', '->', repr((type(C))))
except BaseException as _e:
    print('type(C)', '!>', type(_e).__name__, _e)
try:
    print('C.A._name_, C.A._value_', '->', repr((C.A._name_, C.A._value_)))
except BaseException as _e:
    print('C.A._name_, C.A._value_', '!>', type(_e).__name__, _e)
try:
    print('C._member_names_', '->', repr((C._member_names_)))
except BaseException as _e:
    print('C._member_names_', '!>', type(_e).__name__, _e)
try:
    print('C._value2member_map_', '->', repr((C._value2member_map_)))
except BaseException as _e:
    print('C._value2member_map_', '!>', type(_e).__name__, _e)
try:
    print('C._member_map_', '->', repr((C._member_map_)))
except BaseException as _e:
    print('C._member_map_', '!>', type(_e).__name__, _e)

class K(enum.IntEnum):
    X = 1
try:
    print('(issubclass(enum.IntEnum, enum.Enum), issubclass(enum.IntFlag, enum.Flag), issubclass(enum.Flag, enum.Enum), issubclass(enum.StrEnum, enum.ReprEnum))', '->', repr(((issubclass(enum.IntEnum, enum.Enum), issubclass(enum.IntFlag, enum.Flag), issubclass(enum.Flag, enum.Enum), issubclass(enum.StrEnum, enum.ReprEnum)))))
except BaseException as _e:
    print('(issubclass(enum.IntEnum, enum.Enum), issubclass(enum.IntFlag, enum.Flag), issubclass(enum.Flag, enum.Enum), issubclass(enum.StrEnum, enum.ReprEnum))', '!>', type(_e).__name__, _e)
try:
    print('(issubclass(K, enum.Enum), isinstance(K, enum.EnumType), isinstance(K.X, enum.Enum), isinstance(K.X, int))', '->', repr(((issubclass(K, enum.Enum), isinstance(K, enum.EnumType), isinstance(K.X, enum.Enum), isinstance(K.X, int)))))
except BaseException as _e:
    print('(issubclass(K, enum.Enum), isinstance(K, enum.EnumType), isinstance(K.X, enum.Enum), isinstance(K.X, int))', '!>', type(_e).__name__, _e)
class Z(enum.Flag):
    N = 0
    A = 1
    B = 2
    C = 3
try:
    print('(Z._member_names_, list(Z), Z(3))', '->', repr(((Z._member_names_, list(Z), Z(3)))))
except BaseException as _e:
    print('(Z._member_names_, list(Z), Z(3))', '!>', type(_e).__name__, _e)
try:
    print('enum.show_flag_values(13)', '->', repr((enum.show_flag_values(13))))
except BaseException as _e:
    print('enum.show_flag_values(13)', '!>', type(_e).__name__, _e)
try:
    enum.verify(enum.UNIQUE)(int)
except TypeError as e: print(e)
@enum.verify(enum.UNIQUE, enum.CONTINUOUS)
class OK(enum.Enum):
    A = 1
    B = 2
    C = 3
try:
    print('list(OK)', '->', repr((list(OK))))
except BaseException as _e:
    print('list(OK)', '!>', type(_e).__name__, _e)
