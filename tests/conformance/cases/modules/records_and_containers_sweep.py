# dataclass options, NamedTuple and namedtuple records, deque, OrderedDict and Counter (elements as a lazy chain) against the host.

import dataclasses, collections, typing


@dataclasses.dataclass(eq=False)
class NoEq:
    a: int


@dataclasses.dataclass(unsafe_hash=True)
class H:
    a: int
    b: list = dataclasses.field(default_factory=list, compare=False)


@dataclasses.dataclass
class Repr:
    a: int = dataclasses.field(repr=False, default=1)
    b: str = 'x'


@dataclasses.dataclass(frozen=True)
class F:
    a: int


class NT(typing.NamedTuple):
    x: int
    y: str = 'd'

    def both(self):
        return f'{self.x}{self.y}'


P = collections.namedtuple('P', 'x y')
d = collections.deque([1, 2, 3, 4])
od = collections.OrderedDict(a=1, b=2)


def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


show('NoEq(1) == NoEq(1)', lambda: (NoEq(1) == NoEq(1)))
show('hash(H(1)) == hash(H(1, [2]))', lambda: (hash(H(1)) == hash(H(1, [2]))))
show('H(1) == H(1, [5])', lambda: (H(1) == H(1, [5])))
show('repr(Repr())', lambda: (repr(Repr())))
show("F(1).__setattr__('a', 2)", lambda: (F(1).__setattr__('a', 2)))
show('dataclasses.replace(F(1), a=3)', lambda: (dataclasses.replace(F(1), a=3)))
show('F(1) == F(1)', lambda: (F(1) == F(1)))
show('{F(1): 1}[F(1)]', lambda: ({F(1): 1}[F(1)]))
show('hash(F(2)) == hash((2,))', lambda: (hash(F(2)) == hash((2,))))
show('dataclasses.fields(F)[0].type', lambda: (dataclasses.fields(F)[0].type))
show('dataclasses.fields(Repr)[0].repr', lambda: (dataclasses.fields(Repr)[0].repr))
show('dataclasses.asdict(H(1, [1, 2]))', lambda: (dataclasses.asdict(H(1, [1, 2]))))
show('dataclasses.astuple(Repr())', lambda: (dataclasses.astuple(Repr())))
show('NT(1)', lambda: (NT(1)))
show('NT(1).both()', lambda: (NT(1).both()))
show('NT._fields', lambda: (NT._fields))
show('NT._field_defaults', lambda: (NT._field_defaults))
show("NT(1, 'z')._replace(y='q')", lambda: (NT(1, 'z')._replace(y='q')))
show('NT(x=5)._asdict()', lambda: (NT(x=5)._asdict()))
show('NT()', lambda: (NT()))
show('NT(1, 2, 3)', lambda: (NT(1, 2, 3)))
show('isinstance(NT(1), tuple)', lambda: (isinstance(NT(1), tuple)))
show('P(1, 2) == (1, 2)', lambda: (P(1, 2) == (1, 2)))
show('P(1, 2)[0]', lambda: (P(1, 2)[0]))
show('P(1, 2).x', lambda: (P(1, 2).x))
show('P(1, y=2)', lambda: (P(1, y=2)))
show('P._make([1])', lambda: (P._make([1])))
show('P(1, 2)._replace(z=1)', lambda: (P(1, 2)._replace(z=1)))
show('repr(P(1, 2))', lambda: (repr(P(1, 2))))
show('d[1:2]', lambda: (d[1:2]))
show('d[10]', lambda: (d[10]))
show('d[-5]', lambda: (d[-5]))
show('d.index(3, 1)', lambda: (d.index(3, 1)))
show('d.index(3, 0, 2)', lambda: (d.index(3, 0, 2)))
show('list(reversed(d))', lambda: (list(reversed(d))))
show('d.maxlen', lambda: (d.maxlen))
show('d.extendleft([9, 8])', lambda: (d.extendleft([9, 8])))
show('list(d)', lambda: (list(d)))
show('d * -1', lambda: (d * -1))
show('d == [1, 2]', lambda: (d == [1, 2]))
show("len(collections.deque('abc', maxlen=2))", lambda: (len(collections.deque('abc', maxlen=2))))
show("collections.deque('abc', maxlen=2)", lambda: (collections.deque('abc', maxlen=2)))
show("collections.deque([1]) < collections.deque(['a'])", lambda: (collections.deque([1]) < collections.deque(['a'])))
show('collections.deque([[1]]).count([1])', lambda: (collections.deque([[1]]).count([1])))
show('collections.deque().index(1)', lambda: (collections.deque().index(1)))
show('collections.deque([1]).remove(2)', lambda: (collections.deque([1]).remove(2)))
show('list(reversed(od))', lambda: (list(reversed(od))))
show('od == collections.OrderedDict(b=2, a=1)', lambda: (od == collections.OrderedDict(b=2, a=1)))
show("od == {'b': 2, 'a': 1}", lambda: (od == {'b': 2, 'a': 1}))
show('list(od.keys())', lambda: (list(od.keys())))
show('repr(od)', lambda: (repr(od)))
show('collections.OrderedDict([(1, 2)]) | {3: 4}', lambda: (collections.OrderedDict([(1, 2)]) | {3: 4}))
show("collections.Counter('hello').most_common(2)", lambda: (collections.Counter('hello').most_common(2)))
show("sorted(collections.Counter({'a': 2, 'b': -1}).elements())", lambda: (sorted(collections.Counter({'a': 2, 'b': -1}).elements())))
show("collections.Counter('abc') < collections.Counter('abcd')", lambda: (collections.Counter('abc') < collections.Counter('abcd')))
show('collections.Counter(a=1, b=2).total()', lambda: (collections.Counter(a=1, b=2).total()))
show('collections.Counter([1, 1, 2])[3]', lambda: (collections.Counter([1, 1, 2])[3]))
show("collections.Counter.fromkeys('ab')", lambda: (collections.Counter.fromkeys('ab')))
show("collections.Counter('aab') + collections.Counter('bcc')", lambda: (collections.Counter('aab') + collections.Counter('bcc')))
show('collections.Counter(a=2).subtract(a=5)', lambda: (collections.Counter(a=2).subtract(a=5)))
show('repr(collections.Counter())', lambda: (repr(collections.Counter())))
show('collections.Counter(a=1.5, b=2)', lambda: (collections.Counter(a=1.5, b=2)))

import collections
c = collections.Counter(a=2, b=1.5, c=0)
it = c.elements()
print(type(it).__name__, next(it), next(it))
try:
    next(it)
except TypeError as e:
    print("TypeError", e)
print(sorted(collections.Counter("abracadabra").elements()))
print(list(collections.Counter(x=-2, y=1).elements()))
