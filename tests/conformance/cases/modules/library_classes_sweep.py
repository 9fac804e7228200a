# collections.abc mixins, the user collections, lru_cache and cached_property, enum kinds, dataclass options and the managers' methods called by name, against the host.

import collections, collections.abc, functools, dataclasses, enum, contextlib, io, copy, operator


class Seq(collections.abc.Sequence):
    def __init__(self, *items):
        self.items = list(items)

    def __getitem__(self, i):
        return self.items[i]

    def __len__(self):
        return len(self.items)


class MSet(collections.abc.MutableSet):
    def __init__(self, items=()):
        self.data = set(items)

    def __contains__(self, x):
        return x in self.data

    def __iter__(self):
        return iter(sorted(self.data))

    def __len__(self):
        return len(self.data)

    def add(self, x):
        self.data.add(x)

    def discard(self, x):
        self.data.discard(x)


class MMap(collections.abc.MutableMapping):
    def __init__(self):
        self.d = {}

    def __getitem__(self, k):
        return self.d[k]

    def __setitem__(self, k, v):
        self.d[k] = v

    def __delitem__(self, k):
        del self.d[k]

    def __iter__(self):
        return iter(self.d)

    def __len__(self):
        return len(self.d)


@functools.lru_cache(maxsize=2)
def sq(x):
    return x * x


class Lazy:
    @functools.cached_property
    def value(self):
        print("computing")
        return 42


class Shape(enum.Enum):
    SQUARE = enum.auto()
    CIRCLE = enum.auto()

    @classmethod
    def _missing_(cls, value):
        return cls.SQUARE if value == 'sq' else None


class Strs(enum.StrEnum):
    A = enum.auto()
    B = 'bee'


@dataclasses.dataclass
class Post:
    a: int
    b: int = dataclasses.field(init=False)
    c: dataclasses.InitVar[int] = 3

    def __post_init__(self, c):
        self.b = self.a * c


@dataclasses.dataclass(kw_only=True)
class KW:
    a: int
    b: int = 1


@dataclasses.dataclass(slots=True)
class Sl:
    a: int


m = MMap()


def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


show('Seq(1, 2, 3).index(2)', lambda: (Seq(1, 2, 3).index(2)))
show('Seq(1, 2, 2).count(2)', lambda: (Seq(1, 2, 2).count(2)))
show('list(reversed(Seq(1, 2)))', lambda: (list(reversed(Seq(1, 2)))))
show('3 in Seq(1, 2)', lambda: (3 in Seq(1, 2)))
show('Seq(1, 2).index(5)', lambda: (Seq(1, 2).index(5)))
show('isinstance(Seq(), collections.abc.Sequence)', lambda: (isinstance(Seq(), collections.abc.Sequence)))
show('isinstance([], collections.abc.Sequence)', lambda: (isinstance([], collections.abc.Sequence)))
show('isinstance({}, collections.abc.Mapping)', lambda: (isinstance({}, collections.abc.Mapping)))
show('isinstance(iter([]), collections.abc.Iterator)', lambda: (isinstance(iter([]), collections.abc.Iterator)))
show('isinstance((x for x in []), collections.abc.Generator)', lambda: (isinstance((x for x in []), collections.abc.Generator)))
show('issubclass(list, collections.abc.MutableSequence)', lambda: (issubclass(list, collections.abc.MutableSequence)))
show('issubclass(tuple, collections.abc.MutableSequence)', lambda: (issubclass(tuple, collections.abc.MutableSequence)))
show('isinstance(1, collections.abc.Hashable)', lambda: (isinstance(1, collections.abc.Hashable)))
show('isinstance([], collections.abc.Hashable)', lambda: (isinstance([], collections.abc.Hashable)))
show('isinstance(len, collections.abc.Callable)', lambda: (isinstance(len, collections.abc.Callable)))
show('sorted(MSet([1, 2]) | {3})', lambda: (sorted(MSet([1, 2]) | {3})))
show('sorted(MSet([1, 2]) & {2})', lambda: (sorted(MSet([1, 2]) & {2})))
show('sorted(MSet([1, 2]) - {2})', lambda: (sorted(MSet([1, 2]) - {2})))
show('sorted(MSet([1, 2]) ^ {2, 5})', lambda: (sorted(MSet([1, 2]) ^ {2, 5})))
show('MSet([1, 2]) <= {1, 2, 3}', lambda: (MSet([1, 2]) <= {1, 2, 3}))
show('MSet([1, 2]) == {1, 2}', lambda: (MSet([1, 2]) == {1, 2}))
show('MSet([1]).isdisjoint([2])', lambda: (MSet([1]).isdisjoint([2])))
show('sorted(MSet([1, 2]).__ior__({7}))', lambda: (sorted(MSet([1, 2]).__ior__({7}))))
show('MSet([3]).pop()', lambda: (MSet([3]).pop()))
show('MSet().pop()', lambda: (MSet().pop()))
show('MSet([1]).remove(5)', lambda: (MSet([1]).remove(5)))
show('m.update(a=1, b=2)', lambda: (m.update(a=1, b=2)))
show('sorted(m.items())', lambda: (sorted(m.items())))
show("m.setdefault('c', 3)", lambda: (m.setdefault('c', 3)))
show("m.pop('a')", lambda: (m.pop('a')))
show("m.pop('zz', 'dflt')", lambda: (m.pop('zz', 'dflt')))
show("m.pop('zz')", lambda: (m.pop('zz')))
show('m.popitem()', lambda: (m.popitem()))
show("m == {'c': 3}", lambda: (m == {'c': 3}))
show("m.get('c')", lambda: (m.get('c')))
show('list(m.keys())', lambda: (list(m.keys())))
show('m.clear()', lambda: (m.clear()))
show('len(m)', lambda: (len(m)))
show("collections.UserDict({'a': 1})", lambda: (collections.UserDict({'a': 1})))
show("collections.UserDict(a=1) | {'b': 2}", lambda: (collections.UserDict(a=1) | {'b': 2}))
show('collections.UserList([3, 1, 2]).sort()', lambda: (collections.UserList([3, 1, 2]).sort()))
show('collections.UserList([1]) + [2]', lambda: (collections.UserList([1]) + [2]))
show('collections.UserList([1, 2])[1:]', lambda: (collections.UserList([1, 2])[1:]))
show("collections.UserString('abc').upper()", lambda: (collections.UserString('abc').upper()))
show("collections.UserString('abc') + 'd'", lambda: (collections.UserString('abc') + 'd'))
show("collections.UserString('a,b').split(',')", lambda: (collections.UserString('a,b').split(',')))
show("collections.UserString('abc')[1]", lambda: (collections.UserString('abc')[1]))
show("collections.UserString('x').encode()", lambda: (collections.UserString('x').encode()))
show("len(collections.UserString('abc'))", lambda: (len(collections.UserString('abc'))))
show('[sq(i) for i in (1, 2, 1, 3, 1)]', lambda: ([sq(i) for i in (1, 2, 1, 3, 1)]))
show('sq.cache_info()', lambda: (sq.cache_info()))
show('sq.cache_clear()', lambda: (sq.cache_clear()))
show('sq.cache_info()', lambda: (sq.cache_info()))
show('sq.__wrapped__(5)', lambda: (sq.__wrapped__(5)))
show('sq.cache_parameters()', lambda: (sq.cache_parameters()))
show('Lazy().value', lambda: (Lazy().value))
show('Shape.SQUARE.value', lambda: (Shape.SQUARE.value))
show("Shape('sq')", lambda: (Shape('sq')))
show("Shape('zz')", lambda: (Shape('zz')))
show('Shape(2)', lambda: (Shape(2)))
show('list(Shape)', lambda: (list(Shape)))
show('Strs.A', lambda: (Strs.A))
show('Strs.A.value', lambda: (Strs.A.value))
show("Strs.B + '!'", lambda: (Strs.B + '!'))
show('str(Strs.B)', lambda: (str(Strs.B)))
show('Post(2).b', lambda: (Post(2).b))
show('Post(2, 5).b', lambda: (Post(2, 5).b))
show('Post(2)', lambda: (Post(2)))
show('KW(a=1)', lambda: (KW(a=1)))
show('KW(1)', lambda: (KW(1)))
show('Sl(1)', lambda: (Sl(1)))
show('Sl(1).__slots__', lambda: (Sl(1).__slots__))
show("hasattr(Sl(1), '__dict__')", lambda: (hasattr(Sl(1), '__dict__')))
show('copy.copy(Post(2))', lambda: (copy.copy(Post(2))))
show('copy.deepcopy(Shape.SQUARE)', lambda: (copy.deepcopy(Shape.SQUARE)))
show('copy.copy(KW(a=1))', lambda: (copy.copy(KW(a=1))))
show("operator.attrgetter('a', 'b')(KW(a=5))", lambda: (operator.attrgetter('a', 'b')(KW(a=5))))
show("operator.methodcaller('upper')('a')", lambda: (operator.methodcaller('upper')('a')))
show("sorted([KW(a=2), KW(a=1)], key=operator.attrgetter('a'))", lambda: (sorted([KW(a=2), KW(a=1)], key=operator.attrgetter('a'))))
show('contextlib.suppress(ValueError).__enter__()', lambda: (contextlib.suppress(ValueError).__enter__()))

import contextlib, io
s = contextlib.suppress(ValueError)
print(s.__enter__(), s.__exit__(ValueError, ValueError('x'), None), s.__exit__(None, None, None), s.__exit__(KeyError, KeyError(1), None))
n = contextlib.nullcontext(5)
print(n.__enter__(), n.__exit__(None, None, None))
@contextlib.contextmanager
def cm():
    print('before')
    yield 'v'
    print('after')
g = cm()
print(g.__enter__())
print(g.__exit__(None, None, None))
buf = io.StringIO()
r = contextlib.redirect_stdout(buf)
r.__enter__()
print('captured')
r.__exit__(None, None, None)
print(repr(buf.getvalue()))
with contextlib.suppress(ZeroDivisionError):
    1 / 0
print('ok')
