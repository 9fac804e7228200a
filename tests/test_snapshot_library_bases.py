"""User classes built on library classes, and values of library types, kept across a snapshot:
a fixed probe prints the same before the export and after the import into a new Interpreter."""

import pytest

import quorvane

# (id, setup, probe): the setup defines a class on a library base and makes an instance; the
# probe exercises the class, the instance and the methods the library base brings.
BASES = [
    ("Mapping", """
from collections.abc import Mapping
class M(Mapping):
    def __init__(self, d): self.d = d
    def __getitem__(self, k): return self.d[k]
    def __iter__(self): return iter(self.d)
    def __len__(self): return len(self.d)
v = M({'a': 1, 'b': 2})
""", "print('a' in v, v.get('z', 0), list(v.items()), list(v.values()), v == {'a': 1, 'b': 2},"
     " isinstance(v, Mapping), [c.__name__ for c in M.mro()])"),
    ("MutableMapping", """
from collections.abc import MutableMapping
class M(MutableMapping):
    def __init__(self): self.d = {}
    def __getitem__(self, k): return self.d[k]
    def __setitem__(self, k, x): self.d[k] = x
    def __delitem__(self, k): del self.d[k]
    def __iter__(self): return iter(self.d)
    def __len__(self): return len(self.d)
v = M(); v.update(a=1, b=2)
""", "v.setdefault('c', 3); print(v.pop('a'), dict(v), v.popitem(), len(v), 'b' in v.keys())"),
    ("Sequence", """
from collections.abc import Sequence
class S(Sequence):
    def __init__(self, *xs): self.xs = list(xs)
    def __getitem__(self, i): return self.xs[i]
    def __len__(self): return len(self.xs)
v = S(3, 1, 3)
""", "print(v.index(1), v.count(3), list(reversed(v)), 2 in v, list(iter(v)))"),
    ("MutableSequence", """
from collections.abc import MutableSequence
class S(MutableSequence):
    def __init__(self): self.xs = []
    def __getitem__(self, i): return self.xs[i]
    def __setitem__(self, i, x): self.xs[i] = x
    def __delitem__(self, i): del self.xs[i]
    def __len__(self): return len(self.xs)
    def insert(self, i, x): self.xs.insert(i, x)
v = S(); v.extend([1, 2])
""", "v.append(3); v.reverse(); v += [9]; print(v.xs, v.pop(), v.remove(2), v.xs)"),
    ("Set", """
from collections.abc import Set
class S(Set):
    def __init__(self, xs): self.xs = sorted(set(xs))
    def __contains__(self, x): return x in self.xs
    def __iter__(self): return iter(self.xs)
    def __len__(self): return len(self.xs)
v = S([1, 2, 3])
""", "print(sorted(v & S([2, 3, 4])), sorted(v | S([5])), v <= S([1, 2, 3, 4]), v.isdisjoint([7]))"),
    ("MutableSet", """
from collections.abc import MutableSet
class S(MutableSet):
    def __init__(self): self.xs = set()
    def __contains__(self, x): return x in self.xs
    def __iter__(self): return iter(sorted(self.xs))
    def __len__(self): return len(self.xs)
    def add(self, x): self.xs.add(x)
    def discard(self, x): self.xs.discard(x)
v = S(); v |= {1, 2}
""", "v -= {1}; v.add(5); print(sorted(v), v.pop() in (2, 5), len(v))"),
    ("one-method ABCs", """
from collections.abc import Iterable, Iterator, Hashable, Sized, Container, Callable, Reversible
class It(Iterator):
    def __init__(self): self.n = 0
    def __next__(self):
        self.n += 1
        if self.n > 3: raise StopIteration
        return self.n
class H(Hashable, Sized, Container, Callable, Reversible):
    def __hash__(self): return 7
    def __len__(self): return 2
    def __contains__(self, x): return x == 1
    def __call__(self): return 'called'
    def __iter__(self): return iter([1, 2])
    def __reversed__(self): return iter([2, 1])
it = It(); next(it)
h = H()
""", "print(list(it), iter(it) is it, hash(h), len(h), 1 in h, h(), list(reversed(h)),"
     " isinstance(h, Iterable))"),
    ("Generator and async ABCs", """
from collections.abc import Generator, AsyncIterator, Awaitable
class G(Generator):
    def send(self, v): return 1
    def throw(self, *a): raise StopIteration
class A(AsyncIterator):
    async def __anext__(self): raise StopAsyncIteration
class W(Awaitable):
    def __await__(self): yield
g = G(); a = A(); w = W()
""", "print(next(g), g.close(), a.__aiter__() is a, isinstance(w, Awaitable))"),
    ("Generic and Protocol", """
from typing import Generic, TypeVar, Protocol
T = TypeVar('T')
class Box(Generic[T]):
    def __init__(self, x): self.x = x
class Named(Protocol):
    def name(self) -> str: ...
class N(Named):
    def name(self): return 'n'
v = Box[int](3); n = N()
""", "print(v.x, type(v).__name__, n.name(), Box[str].__origin__ is Box)"),
    ("NamedTuple", """
from typing import NamedTuple
class P(NamedTuple):
    x: int
    y: int = 2
    def total(self): return self.x + self.y
v = P(1)
""", "print(v, v.total(), v._replace(y=5), v._asdict(), P._fields)"),
    ("contextlib bases", """
import contextlib
class C(contextlib.AbstractContextManager):
    def __exit__(self, *exc): print('exit'); return False
class D(contextlib.ContextDecorator):
    def __enter__(self): print('in'); return self
    def __exit__(self, *exc): print('out'); return False
c = C(); d = D()
@d
def f(): print('body')
""", "with c as got: print(got is c)\nf()"),
    ("enums", """
import enum
class Color(enum.Enum):
    RED = 1
    GREEN = enum.auto()
    def hot(self): return self is Color.RED
class N(enum.IntEnum):
    A = 1
    B = 2
class P(enum.Flag):
    R = 1
    W = 2
class Q(enum.IntFlag):
    X = 4
class S(enum.StrEnum):
    K = 'k'
v = Color.GREEN; rw = P.R | P.W
""", "print(v, v.hot(), Color(1), list(Color), N.B + 1, rw, P.R in rw, Q.X | 1, S.K.upper(), S('k'))"),
    ("str-mixin enum with property and classmethod", """
import enum
class C(str, enum.Enum):
    A = 'a'
    @property
    def up(self): return self.value.upper()
    @classmethod
    def first(cls): return cls.A
x = C.A
""", "print(x, x.up, C.first(), x == 'a', C('a') is x)"),
    ("UserDict UserList UserString", """
from collections import UserDict, UserList, UserString
class D(UserDict):
    def __missing__(self, k): return 0
class L(UserList):
    def total(self): return sum(self)
class S(UserString):
    def shout(self): return self.upper() + '!'
d = D(a=1); l = L([1, 2]); s = S('hi')
""", "d['b'] = 2; print(d['z'], dict(d), d.get('a'), l + [3], l.total(), s.shout(), s[::-1])"),
    ("dict-like library types", """
from collections import OrderedDict, Counter, defaultdict, deque
class O(OrderedDict):
    pass
class C(Counter):
    pass
class Dd(defaultdict):
    pass
class Q(deque):
    pass
o = O(a=1, b=2); o.move_to_end('a'); c = C('abca'); dd = Dd(list); dd['x'].append(1)
q = Q([1, 2], maxlen=3)
""", "q.append(3); q.append(4); print(list(o), c.most_common(1), dict(dd), list(q), q.maxlen,"
     " type(o).__name__, type(c).__name__)"),
    ("exceptions", """
class AppError(Exception):
    def __init__(self, code): super().__init__(f'code {code}'); self.code = code
class Missing(KeyError, AppError):
    pass
e = AppError(3)
try:
    raise Missing('k')
except Exception as caught:
    m = caught
""", "print(repr(e), e.code, e.args, str(m), isinstance(m, LookupError))\n"
     "try:\n    raise e\nexcept AppError as got:\n    print(got.code)"),
    ("dataclasses", """
import dataclasses
from dataclasses import dataclass, field
@dataclass(order=True)
class P:
    x: int
    tags: list = field(default_factory=list)
    y: int = 5
v = P(1, ['a'])
""", "print(v, P(2), v < P(2), dataclasses.asdict(v), dataclasses.replace(v, y=0),"
     " [f.name for f in dataclasses.fields(P)])"),
    ("abc.ABC", """
from abc import ABC, abstractmethod
class Shape(ABC):
    @abstractmethod
    def area(self): ...
    def twice(self): return 2 * self.area()
class Sq(Shape):
    def area(self): return 4
v = Sq()
""", "print(v.twice(), isinstance(v, Shape))\ntry:\n    Shape()\nexcept TypeError as e:\n"
     "    print(e)"),
    ("total_ordering", """
import functools
@functools.total_ordering
class V:
    def __init__(self, n): self.n = n
    def __eq__(self, o): return self.n == o.n
    def __lt__(self, o): return self.n < o.n
a = V(1)
""", "print(a <= V(1), a > V(0), a >= V(2), sorted([V(3), a], key=lambda v: v).__len__())"),
    ("tzinfo", """
import datetime
class Plus2(datetime.tzinfo):
    def utcoffset(self, dt): return datetime.timedelta(hours=2)
    def dst(self, dt): return datetime.timedelta(0)
    def tzname(self, dt): return 'P2'
z = Plus2(); t = datetime.datetime(2024, 1, 2, 3, tzinfo=z)
""", "print(t, t.tzname(), t.utcoffset(), t.astimezone(datetime.timezone.utc))"),
    ("JSONEncoder", """
import json
class Enc(json.JSONEncoder):
    def default(self, o):
        if isinstance(o, set): return sorted(o)
        return super().default(o)
enc = Enc(indent=1)
""", "print(enc.encode({'a': {2, 1}}), json.dumps({1}, cls=Enc))"),
    ("Template", """
import string
class T(string.Template):
    delimiter = '%'
t = T('hi %who')
""", "print(t.substitute(who='x'), t.safe_substitute(), t.template)"),
    ("Random", """
import random
class R(random.Random):
    def coin(self): return self.random() < 0.5
r = R(5); r.random()
""", "print(r.random(), r.coin(), r.randint(1, 9), r.choice('abc'))"),
    ("PrettyPrinter", """
import pprint
class Loud(pprint.PrettyPrinter):
    def format(self, object, context, maxlevels, level):
        if isinstance(object, str):
            return repr(object.upper()), True, False
        return super().format(object, context, maxlevels, level)
plain = pprint.PrettyPrinter(width=20, indent=2, sort_dicts=False)
loud = Loud(width=12)
mod = pprint
fn = pprint.pformat
""", "print(plain.pformat({'b': list(range(8)), 'a': 1}), loud.pformat(['ab', 'cd', 'ef']),"
     " mod.saferepr([1]), fn({1: 2}), isinstance(loud, pprint.PrettyPrinter))"),
    ("numbers", """
import numbers
class Meters(numbers.Real):
    pass
class Virtual:
    pass
numbers.Integral.register(Virtual)
mod = numbers
real = numbers.Real
""", "print(issubclass(Meters, numbers.Complex), isinstance(Virtual(), numbers.Number),"
     " isinstance(Virtual(), real), isinstance(2.5, real), isinstance(1j, mod.Real),"
     " sorted(Meters.__abstractmethods__)[:3])"),
    ("collections.abc registrations", """
import collections.abc
class V:
    def __len__(self): return 0
collections.abc.Sequence.register(V)
class W: pass
collections.abc.Hashable.register(W)
""", "print(issubclass(V, collections.abc.Sequence), isinstance(V(), collections.abc.Collection),"
     " issubclass(V, collections.abc.Mapping), isinstance(W(), collections.abc.Hashable))"),
    ("Decimal and Fraction", """
from decimal import Decimal
from fractions import Fraction
class D(Decimal):
    def half(self): return self / 2
class F(Fraction):
    def twice(self): return self * 2
d = D('1.5'); f = F(1, 3)
""", "print(d, d.half(), d + 1, type(d).__name__, f, f.twice(), f.limit_denominator(2))"),
    ("classmethod, staticmethod, super and count", """
import itertools
class CM(classmethod): pass
class SM(staticmethod): pass
class S(super): pass
class Cnt(itertools.count): pass
class A:
    @CM
    def f(cls): return cls.__name__
    @SM
    def g(x): return x * 2
class B(A): pass
c = Cnt(3, 2); next(c)
s = S(B, B())
""", "print(A.f(), B().g(2), vars(A)['f'].__func__.__name__, next(c), repr(c), s.f(), type(s).__name__)"),
]


def roundtrip(setup, probe):
    first = quorvane.Interpreter()
    made = first.execute(setup)
    assert made.error is None, made.error
    second = quorvane.Interpreter()
    second.import_state(first.export_state())
    before = first.execute(probe)
    assert before.error is None, before.error
    after = second.execute(probe)
    assert after.error is None, after.error
    return before.stdout, after.stdout


@pytest.mark.parametrize("setup,probe", [c[1:] for c in BASES], ids=[c[0] for c in BASES])
def test_class_on_a_library_base_survives_a_snapshot(setup, probe):
    before, after = roundtrip(setup, probe)
    assert after == before


MAPPING = """
from collections.abc import Mapping
class M(Mapping):
    def __init__(self, d): self.d = d
    def __getitem__(self, k): return self.d[k]
    def __iter__(self): return iter(self.d)
    def __len__(self): return len(self.d)
m = M({'a': 1, 'b': 2})
"""

# Values of library types held directly: (id, setup, probe).
VALUES = [
    ("bound mixin method", MAPPING + "g = m.get", "print(g('a'), g('z', 0), g.__self__ is m)"),
    ("mapping views", MAPPING + "k = m.keys(); it = m.items(); vs = m.values()",
     "print(list(k), 'a' in k, len(k), list(it), ('b', 2) in it, 2 in vs, k, type(it).__name__)"),
    ("partial of a library function",
     "import functools, operator\np = functools.partial(operator.add, 2)\n"
     "q = functools.partial(max, key=abs)", "print(p(3), q(-5, 2), p.args)"),
    ("lru_cache-wrapped function",
     "import functools\n@functools.lru_cache(maxsize=None)\ndef f(n): return n * 2\nf(2)",
     "print(f(2), f(3), f.__wrapped__(4))"),
    ("itertools iterators",
     "import itertools\nc = itertools.count(5, 2); next(c)\n"
     "ch = itertools.chain([1], [2, 3]); next(ch)\ncy = itertools.cycle('ab'); next(cy)",
     "print(next(c), list(ch), next(cy), next(cy))"),
    ("ContextDecorator-wrapped function", """
import contextlib
class D(contextlib.ContextDecorator):
    def __enter__(self): print('in'); return self
    def __exit__(self, *exc): print('out'); return False
@D()
def f(x): print('body', x)
""", "f(1)\nprint(f.__name__, f.__wrapped__.__name__)"),
    ("bound methods of library classes",
     "from collections import UserDict\nimport string, random, json\n"
     "u = UserDict(a=1)\ng = u.get\ns = string.Template('$a').substitute\n"
     "rnd = random.Random(3).randint\nenc = json.JSONEncoder(sort_keys=True).encode",
     "print(g('a'), s(a=1), rnd(1, 100), enc({'b': 1, 'a': 2}))"),
    ("total_ordering's generated methods", """
import functools
@functools.total_ordering
class V:
    def __init__(self, n): self.n = n
    def __eq__(self, o): return self.n == o.n
    def __lt__(self, o): return self.n < o.n
le = V.__le__
ge = V(1).__ge__
""", "print(le(V(1), V(2)), ge(V(0)), ge(V(2)))"),
]


@pytest.mark.parametrize("setup,probe", [c[1:] for c in VALUES], ids=[c[0] for c in VALUES])
def test_library_value_survives_a_snapshot(setup, probe):
    before, after = roundtrip(setup, probe)
    assert after == before


def test_unknown_library_method_fails_the_import():
    first = quorvane.Interpreter()
    assert first.execute(MAPPING + "g = m.get").error is None
    blob = first.export_state()
    assert b'"class":"collections.abc.__mixins__.MappingMixin"' in blob
    second = quorvane.Interpreter()
    with pytest.raises(Exception, match="unknown method 'MappingMixin.nothing'"):
        second.import_state(blob.replace(b'"MappingMixin.get"', b'"MappingMixin.nothing"'))
    assert second.execute("print(1)").stdout == "1\n"


def test_a_dataclass_field_fails_the_export_clearly():
    # A Field holds a marker of the library's own (its _field_type), which no blob can name.
    interp = quorvane.Interpreter()
    assert interp.execute(
        "import dataclasses\n@dataclasses.dataclass\nclass P:\n    x: int = 1\n"
        "f = dataclasses.fields(P)[0]").error is None
    with pytest.raises(quorvane.SandboxRuntimeError, match="failed to serialize state"):
        interp.export_state()
    assert interp.execute("print(f.name, P())").stdout == "x P(x=1)\n"


def test_numbers_registrations_that_are_no_classes_fail_the_import():
    first = quorvane.Interpreter()
    assert first.execute("import numbers\nclass V: pass\nnumbers.Rational.register(V)").error is None
    blob = first.export_state()
    bad = blob.replace(b'{"List":[{"BuiltinName":"complex"}',
                       b'{"List":[{"String":"z"},{"BuiltinName":"complex"}', 1)
    assert bad != blob
    second = quorvane.Interpreter()
    with pytest.raises(quorvane.SandboxRuntimeError, match="numbers_registrations"):
        second.import_state(bad)
    assert second.execute("import numbers\nprint(isinstance(1, numbers.Number))").stdout == "True\n"
