# `a op= b` against an operand with reflected methods. A builtin list, deque, array or bytearray
# concatenates in place only once b's __radd__ declines; a subclass of one takes the type's own
# concatenation first, as do a dict subclass's |= and a Counter subclass's in-place methods. A
# str or bytes value (a subclass's too) formats before b's __rmod__, and a keys or items view
# meets any iterable before b's reflected method.
import array
import collections


class R:
    def __radd__(self, o):
        return 'radd'

    def __rmul__(self, o):
        return 'rmul'

    def __ror__(self, o):
        return 'ror'

    def __rsub__(self, o):
        return 'rsub'

    def __rand__(self, o):
        return 'rand'

    def __rxor__(self, o):
        return 'rxor'

    def __rmod__(self, o):
        return 'rmod'

    def __iter__(self):
        return iter([1])


class Declines(R):
    def __radd__(self, o):
        return NotImplemented


class Plain:
    def __iter__(self):
        return iter([2])


class BA(bytearray):
    pass


class L(list):
    pass


class D(collections.deque):
    pass


class S(set):
    pass


class Dd(dict):
    pass


class C(collections.Counter):
    pass


class T(tuple):
    pass


class St(str):
    pass


def iadd(x, y):
    x += y
    return x


def imul(x, y):
    x *= y
    return x


def ior(x, y):
    x |= y
    return x


def isub(x, y):
    x -= y
    return x


def iand(x, y):
    x &= y
    return x


def ixor(x, y):
    x ^= y
    return x


def imod(x, y):
    x %= y
    return x


OPS = [('+=', iadd), ('*=', imul), ('|=', ior), ('-=', isub), ('&=', iand), ('^=', ixor),
       ('%=', imod)]
VALUES = [
    ('bytearray', lambda: bytearray(b'a')), ('BA', lambda: BA(b'a')), ('list', lambda: [1]),
    ('L', lambda: L([1])), ('deque', lambda: collections.deque([1])), ('D', lambda: D([1])),
    ('set', lambda: {1}), ('S', lambda: S({1})), ('dict', lambda: {1: 2}),
    ('Dd', lambda: Dd({1: 2})), ('Counter', lambda: collections.Counter('a')),
    ('C', lambda: C('a')), ('array', lambda: array.array('b', [1])), ('tuple', lambda: (1,)),
    ('T', lambda: T((1,))), ('str', lambda: 'a'), ('St', lambda: St('a')), ('bytes', lambda: b'a'),
    ('OrderedDict', lambda: collections.OrderedDict(a=1)),
    ('defaultdict', lambda: collections.defaultdict(int)), ('keys', lambda: {1: 2}.keys()),
    ('items', lambda: {1: 2}.items()), ('frozenset', lambda: frozenset({1})),
]


def show(r):
    return list(r) if isinstance(r, collections.deque) else r


for label, make in VALUES:
    for symbol, op in OPS:
        x = make()
        try:
            r = op(x, R())
            print(label, symbol, 'ok', show(r), r is x)
        except Exception as e:
            print(label, symbol, 'error', type(e).__name__, e)
for label, make in VALUES[:6] + VALUES[12:13]:
    for other in [Declines(), Plain()]:
        x = make()
        try:
            r = iadd(x, other)
            print(label, type(other).__name__, 'ok', show(r), r is x)
        except Exception as e:
            print(label, type(other).__name__, 'error', type(e).__name__, e)


class Text:
    def __rmod__(self, o):
        return 'rmod'

    def __ror__(self, o):
        return 'ror'

    def __iter__(self):
        return iter([7])

    def __repr__(self):
        return 'Text()'


for left in ['%r', St('%r'), b'%r', BA(b'%r'), {1: 2}.keys(), {1: 2}.items(), {1: 2}.values()]:
    for op in [lambda x, y: x % y, lambda x, y: x | y, lambda x, y: x - y]:
        try:
            print(type(left).__name__, op(left, Text()))
        except Exception as e:
            print(type(left).__name__, 'error', type(e).__name__, e)
