"""Functions the library's Python sources define, and the decorators their calls return, are
variables a snapshot keeps: written as the module's member (or the call of it that made them),
they are the library's own again after an import."""

import pytest

import quorvane

SOURCE = """
import dataclasses, functools, typing
from functools import wraps, lru_cache, update_wrapper
deco = functools.lru_cache(maxsize=3)
opts = dataclasses.dataclass(frozen=True, order=True)
again = functools.recursive_repr('<again>')
marker = typing.dataclass_transform(kw_only_default=True)
"""

CHECK = """
@deco
def square(x):
    return x * x

@opts
class P:
    x: int

class Node:
    @again
    def __repr__(self):
        return f'Node({self!r})'

@marker
class Base:
    pass

print(square(3), square.cache_parameters(), P(1) < P(2), deco.__qualname__, opts.__qualname__)
print(wraps is functools.wraps, lru_cache is functools.lru_cache, Node(),
      Base.__dataclass_transform__['kw_only_default'])
try:
    P(1).x = 2
except dataclasses.FrozenInstanceError:
    print('frozen')
"""


def test_library_functions_survive_a_snapshot():
    first = quorvane.Interpreter()
    assert first.execute(SOURCE).error is None
    second = quorvane.Interpreter()
    second.import_state(first.export_state())
    result = second.execute(CHECK)
    assert result.error is None
    assert result.stdout == (
        "9 {'maxsize': 3, 'typed': False} True lru_cache.<locals>.decorating_function "
        "dataclass.<locals>.wrap\nTrue True Node(<again>) True\nfrozen\n"
    )


# What each library decorator or wrapper makes, kept across a snapshot: (source, check, output).
DECORATED = [
    (
        "import contextlib\n@contextlib.contextmanager\ndef cm(n):\n    yield n * 2\n",
        "with cm(4) as x:\n    print(x, cm.__name__, cm.__wrapped__.__name__)",
        "8 cm cm\n",
    ),
    (
        "import asyncio, contextlib\n@contextlib.asynccontextmanager\nasync def cm(n):\n"
        "    yield n\n",
        "async def main():\n    async with cm(3) as x:\n        print(x, cm.__qualname__)\n"
        "asyncio.run(main())",
        "3 cm\n",
    ),
    (
        "import functools\n@functools.lru_cache(maxsize=4)\ndef sq(x):\n    return x * x\nsq(2)\n",
        "print(sq(3), sq(2), sq.cache_info(), sq.__wrapped__(5))",
        "9 4 CacheInfo(hits=1, misses=2, maxsize=4, currsize=2) 25\n",
    ),
    (
        "import functools\n@functools.cache\ndef sq(x):\n    return x * x\n",
        "print(sq(3), sq.cache_info().maxsize)",
        "9 None\n",
    ),
    (
        "import functools\nclass A:\n    @functools.cached_property\n    def v(self):\n"
        "        print('computed')\n        return 3\na = A()\na.v\n",
        "print(a.v, vars(a), A().v)",
        "computed\n3 {'v': 3} 3\n",
    ),
    (
        "import functools\n@functools.singledispatch\ndef f(x):\n    return 'obj'\n"
        "@f.register\ndef _(x: int):\n    return 'int'\nf.register(str, lambda x: 'str')\n",
        "print(f(1), f('a'), f(1.5), f.dispatch(int).__name__)",
        "int str obj _\n",
    ),
    (
        "import functools\n@functools.singledispatch\ndef f(x):\n    return 'obj'\n"
        "class A: pass\nclass B(A): pass\nf.register(A, lambda x: 'A')\nf(A())\n",
        "f.register(A, lambda x: 'A2')\nf.register(B, lambda x: 'B')\n"
        "print(f(A()), f(B()), len(f.registry))",
        "A2 B 3\n",
    ),
    (
        "import functools\nclass A:\n    @functools.singledispatchmethod\n    def f(self, x):\n"
        "        return 'obj'\n    @f.register\n    def _(self, x: int):\n        return 'int'\n",
        "print(A().f(1), A().f('a'))",
        "int obj\n",
    ),
    (
        "import functools\n@functools.total_ordering\nclass V:\n    def __init__(self, v):\n"
        "        self.v = v\n    def __eq__(self, o):\n        return self.v == o.v\n"
        "    def __lt__(self, o):\n        return self.v < o.v\n",
        "print(V(1) >= V(2), V(3) > V(2), V(1) <= V(1))",
        "False True True\n",
    ),
    (
        "import functools, textwrap\np = functools.partial(textwrap.indent, prefix='> ')\n"
        "class A:\n    def m(self, a, b):\n        return a + b\n"
        "    inc = functools.partialmethod(m, 1)\n",
        "print(p('a'), A().inc(2))",
        "> a 3\n",
    ),
    (
        "import functools\ndef deco(f):\n    @functools.wraps(f)\n    def w(*a):\n"
        "        return f(*a) + 1\n    return w\n@deco\ndef g(x):\n    'doc'\n    return x\n"
        "copy_doc = functools.wraps(g)\n",
        "def h():\n    pass\nprint(g(1), g.__name__, g.__doc__, g.__wrapped__(1), copy_doc(h).__doc__)",
        "2 g doc 1 doc\n",
    ),
    (
        "import textwrap\nclass A:\n    d = property(textwrap.dedent)\n"
        "    s = staticmethod(textwrap.dedent)\n",
        "print(A.d.fget.__name__, A.s('  x'))",
        "dedent x\n",
    ),
    (
        "import itertools\nclass C(itertools.chain):\n    def __init__(self, *its):\n"
        "        self.n = len(its)\nc = C([1, 2], [3])\nfirst = next(c)\n"
        "class T(itertools.takewhile):\n    pass\n",
        "print(first, list(c), c.n, list(C('a', 'b')), list(T(bool, [1, 0])))",
        "1 [2, 3] 2 ['a', 'b'] [1]\n",
    ),
    (
        "import functools, operator\nK = functools.cmp_to_key(lambda a, b: b - a)\n"
        "up = operator.methodcaller('upper')\n",
        "print(sorted([1, 3, 2], key=K), up('a'))",
        "[3, 2, 1] A\n",
    ),
]


@pytest.mark.parametrize("source, check, output", DECORATED)
def test_decorated_values_survive_a_snapshot(source, check, output):
    first = quorvane.Interpreter()
    assert first.execute(source).error is None
    second = quorvane.Interpreter()
    second.import_state(first.export_state())
    result = second.execute(check)
    assert result.error is None
    assert result.stdout == output
