"""Classes deriving from builtin types: the body an instance extends is charged as any
container, bounded by the memory limit, and followed by the cycle collector; instances of
classes deriving from the method wrappers, super and itertools.count act as CPython 3.11's."""


import pytest

import quorvane
from conftest import cpython_stdout

SMALL = quorvane.Config(max_memory_bytes=200_000)


def test_body_is_charged_and_freed_with_the_instance():
    interp = quorvane.Interpreter()
    assert interp.execute("class L(list): pass").error is None
    base = interp.accounted_bytes()
    assert interp.execute("x = L(range(1000))").error is None
    assert interp.accounted_bytes() - base > 1000 * 8
    assert interp.execute("del x").error is None
    assert interp.accounted_bytes() == base


def test_body_growth_meets_the_memory_limit():
    error = quorvane.Interpreter(config=SMALL).execute(
        "class L(list): pass\nx = L()\nfor k in range(100000):\n    x.append('y' * 100 + str(k))"
    ).error
    assert isinstance(error, quorvane.LimitExceededError)


def test_cycles_through_bodies_are_collected():
    # Each instance holds itself through its body; only the collector frees them.
    result = quorvane.Interpreter(config=SMALL).execute(
        "class L(list): pass\nfor k in range(20000):\n    x = L([k])\n    x.append(x)"
    )
    assert result.error is None, result.error


def test_init_without_arguments_empties_or_keeps_the_body_as_cpython_does():
    # __init__ with no arguments empties a list, set or bytearray, leaves a dict's items, and
    # resets a deque's maxlen and a defaultdict's factory.
    code = """
import collections
class L(list): pass
class S(set): pass
class B(bytearray): pass
class D(dict): pass
class O(collections.OrderedDict): pass
class C(collections.Counter): pass
class Q(collections.deque): pass
class DD(collections.defaultdict): pass
for x in [L([1, 2]), S({1}), B(b'ab'), D(a=1), O(k=1), C('aab'), Q([1], maxlen=2), DD(int, a=1)]:
    x.__init__()
    print(type(x).__name__, list(x), getattr(x, 'maxlen', None), getattr(x, 'default_factory', 0))
class Named(list):
    def __init__(self, name, *items):
        super().__init__(items)
        self.name = name
n = Named('n', 1, 2)
print(n, n.name, Named('e'), len(Named('f', 3)))
n.__init__('m')
print(n, n.name)
"""
    ours = quorvane.Interpreter().execute(code)
    assert ours.error is None, ours.error
    assert ours.stdout == cpython_stdout(code)


# Classes deriving from the wrappers, super and itertools.count: their instances act as the
# value they extend, as CPython 3.11's do.
DESCRIPTOR_AND_COUNTER_BASES = {
    "classmethod and staticmethod subclasses as decorators": """
class CM(classmethod): pass
class SM(staticmethod): pass
class A:
    @CM
    def f(cls, x): return (cls.__name__, x)
    @SM
    def g(x): return x * 2
class B(A): pass
print(A.f(1), A().f(2), B.f(3), A.g(3), B().g(4))
w = vars(A)['f']
print(type(w).__name__, isinstance(w, classmethod), w.__func__.__name__, w.__wrapped__ is w.__func__)
print(repr(vars(A)['g']).startswith('<staticmethod(<function'), vars(A)['g'](5))
print([k.__name__ for k in type(w).mro()], A.f.__name__, w.__isabstractmethod__)
""",
    "__init__ and __get__ of a wrapper subclass": """
class Tagged(classmethod):
    def __init__(self, f, tag):
        super().__init__(f)
        self.tag = tag
class Loud(classmethod):
    def __get__(self, obj, typ=None):
        return ('got', super().__get__(obj, typ)())
class Own(staticmethod):
    def __call__(self, *a): return ('own', a)
class A:
    m = Tagged(lambda cls: cls.__name__, 'x')
    q = Loud(lambda cls: cls.__name__)
    s = Own(len)
print(A.m(), A().m(), vars(A)['m'].tag, A.q, A().q)
print(A.s('ab'), vars(A)['s']('x'))
t = Tagged(len, 'y')
t.__init__(abs, 'z')
print(t.__func__, t.tag)
class CM(classmethod): pass
class SM(staticmethod): pass
for make in [CM, lambda: CM(1, 2), SM, lambda: SM(1, 2)]:
    try:
        make()
    except TypeError as e:
        print(e)
try:
    CM(len)()
except TypeError as e:
    print(e)
""",
    "itertools.count subclasses": """
import itertools
class Cnt(itertools.count): pass
c = Cnt(5, 2)
print(next(c), next(c), repr(c), str(c), type(c).__name__, iter(c) is c)
print(isinstance(c, itertools.count), issubclass(Cnt, itertools.count))
print(list(itertools.islice(Cnt(), 3)), list(zip(Cnt(10, -1), 'abc')), repr(Cnt(1.5)), Cnt(1, 0.5))
c.label = 'l'
print(c.label)
class Tens(itertools.count):
    def __next__(self):
        return super().__next__() * 10
t = Tens(1)
print(next(t), next(t), list(itertools.islice(t, 2)))
class Named(itertools.count):
    def __new__(cls, start, name):
        self = super().__new__(cls, start)
        self.name = name
        return self
    def __init__(self, *args): pass
n = Named(4, 'q')
print(n.name, next(n), next(n), repr(n))
for bad in [lambda: Cnt('a'), lambda: Cnt(1, 'n')]:
    try:
        bad()
    except TypeError as e:
        print(e)
""",
    "super subclasses": """
class Base:
    def hello(self): return 'base ' + type(self).__name__
    @classmethod
    def cm(cls): return 'cm ' + cls.__name__
class Kid(Base):
    def hello(self): return 'kid'
class S(super): pass
k = Kid()
s = S(Kid, k)
print(s.hello(), S(Kid, Kid).cm(), isinstance(s, super), type(s).__name__)
print(s.__thisclass__.__name__, s.__self__ is k, s.__self_class__.__name__)
print(repr(s).startswith("<super: <class 'Kid'>, <Kid object>>"))
class Up(Base):
    def hello(self): return 'up ' + S(Up, self).hello()
print(Up().hello())
""",
    "types that stay final": """
for base in [bool, range, slice, memoryview]:
    try:
        class X(base): pass
    except TypeError as e:
        print(e)
""",
}


@pytest.mark.parametrize("code", DESCRIPTOR_AND_COUNTER_BASES.values(),
                         ids=DESCRIPTOR_AND_COUNTER_BASES.keys())
def test_descriptor_and_counter_bases_act_as_cpython(code):
    ours = quorvane.Interpreter().execute(code)
    assert ours.error is None, ours.error
    assert ours.stdout == cpython_stdout(code)
