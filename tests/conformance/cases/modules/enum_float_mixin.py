from enum import Enum, IntEnum, IntFlag, ReprEnum, auto


class F(float, Enum):
    X = 1.5
    Y = 2
    Z = auto()


class Weight(float, Enum):
    LIGHT = '0.25'
    HEAVY = ('1e1',)


class E(int, Enum):
    A = 1


cases = [
    ('str', lambda: str(F.X)),
    ('repr', lambda: repr(F.Y)),
    ('values', lambda: [m.value for m in F]),
    ('converted', lambda: list(Weight)),
    ('add', lambda: F.X + 1),
    ('mul', lambda: F.X * 2),
    ('neg', lambda: -F.X),
    ('lt', lambda: F.X < 2),
    ('eq', lambda: (F.X == 1.5, F.Y == 2)),
    ('hash', lambda: hash(F.X) == hash(1.5)),
    ('dict key', lambda: {F.X: 'x'}[1.5]),
    ('float', lambda: float(F.X)),
    ('int', lambda: int(F.Y)),
    ('round', lambda: round(F.X)),
    ('method', lambda: (F.X.is_integer(), F.Y.is_integer(), F.X.hex())),
    ('attribute', lambda: F.X.real),
    ('isinstance', lambda: (isinstance(F.X, float), isinstance(F.X, int))),
    ('issubclass', lambda: (issubclass(F, float), issubclass(F, Enum), issubclass(F, int))),
    ('lookup', lambda: (F(1.5), F(2), F['Y'])),
    ('missing', lambda: F(7.0)),
    ('format', lambda: (f'{F.X}', '{:>5}'.format(F.Y), format(E.A))),
    ('bad format', lambda: format(F.X, '.2f')),
    ('percent', lambda: '%.1f %d' % (F.X, F.Y)),
    ('bool', lambda: bool(F.X)),
    ('int mixin', lambda: (issubclass(E, int), issubclass(E, str), isinstance(E.A, int))),
    ('int enums', lambda: (issubclass(IntEnum, int), issubclass(IntFlag, int))),
    ('repr enums', lambda: (issubclass(IntFlag, ReprEnum), issubclass(IntEnum, ReprEnum))),
    ('int flag', lambda: (str(IntFlag('P', 'A B').A), repr(IntFlag('P', 'A B')(3)))),
]
for text, f in cases:
    try:
        print(text, '->', f())
    except Exception as e:
        print(text, '!!', type(e).__name__, e)
