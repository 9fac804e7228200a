from enum import Enum, Flag, IntEnum, IntFlag, StrEnum


class MyInt(int):
    pass


class E(int, Enum):
    A = 1


class F(float, Enum):
    X = 1.5


class S(str, Enum):
    Q = 'q'


class M(MyInt, Enum):
    B = 2


class Level(IntEnum):
    LOW = 1


class Perm(IntFlag):
    R = 4


class Plain(Enum):
    P = 1


class Bits(Flag):
    ONE = 1


for cls in (E, F, S, M, Level, Perm, Plain, Bits, IntEnum, IntFlag, StrEnum):
    print(cls.__name__, cls.mro())
print([cls._member_type_ for cls in (E, F, S, M, Level, Perm, Plain, Bits)])
