"""Library modules whose names are made in groups, each at the first read of one of its names:
whichever name a program reads first, the module's members are the same objects, related to
each other as CPython's are, with the same names, errors and snapshot round trip."""

import contextlib
import io
import textwrap

import pytest

import quorvane
from quorvane import Config

# Reads across every group of contextlib and functools: the classes of one group built on those
# of another, the qualified names and modules, a decorator of one group using another's wraps.
PROBE = textwrap.dedent("""
    import contextlib as c, functools as f
    print(issubclass(c._GeneratorContextManager, c.AbstractContextManager),
          issubclass(c._GeneratorContextManager, c.ContextDecorator),
          issubclass(c._AsyncGeneratorContextManager, c._GeneratorContextManagerBase),
          issubclass(c._AsyncGeneratorContextManager, c.AsyncContextDecorator),
          issubclass(c.nullcontext, c.AbstractAsyncContextManager),
          issubclass(c.redirect_stderr, c._RedirectStream), issubclass(c.aclosing, c.AbstractAsyncContextManager),
          isinstance(c.suppress(), c.AbstractContextManager), c.suppress is c.suppress)
    for name in ['AbstractContextManager', 'AbstractAsyncContextManager', 'ContextDecorator',
                 'AsyncContextDecorator', '_GeneratorContextManager', 'contextmanager',
                 'asynccontextmanager', 'closing', 'aclosing', 'redirect_stdout', 'suppress',
                 'nullcontext']:
        print(name, getattr(c, name).__module__, getattr(c, name).__qualname__)
    for name in ['wraps', 'update_wrapper', 'lru_cache', 'partialmethod', 'singledispatchmethod']:
        print(name, getattr(f, name).__module__, getattr(f, name).__qualname__)
    @c.contextmanager
    def managed(x):
        yield x + 1
    with managed(1) as got, c.suppress(KeyError):
        raise KeyError(got)
    print(managed.__wrapped__.__qualname__, type(managed(0)).__name__, got)
    class A:
        def add(self, x, y):
            return x + y
        inc = f.partialmethod(add, 1)
        @f.singledispatchmethod
        def kind(self, arg):
            return 'obj'
        @kind.register
        def _(self, arg: int):
            return 'int'
    print(A().inc(2), A().kind(1), A().kind('x'), f.lru_cache(maxsize=2)(abs)(-3))
    for module, name in [(c, 'nope'), (f, 'nope'), (c, '__wrapped__')]:
        try:
            getattr(module, name)
        except AttributeError as e:
            print(e)
""")

FIRST_READS = [
    "from contextlib import contextmanager",
    "from contextlib import asynccontextmanager",
    "from contextlib import suppress",
    "from contextlib import nullcontext",
    "from contextlib import aclosing",
    "from contextlib import redirect_stdout",
    "from contextlib import AbstractAsyncContextManager",
    "import contextlib\ncontextlib._GeneratorContextManagerBase",
    "from functools import wraps",
    "from functools import singledispatchmethod",
    "from functools import recursive_repr",
]


def host_output(source):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        exec(source, {})
    return out.getvalue()


@pytest.mark.parametrize("first", FIRST_READS)
def test_members_relate_alike_whichever_is_read_first(first):
    r = quorvane.Interpreter().execute(first + "\n" + PROBE)
    assert r.error is None, r.error
    assert r.stdout == host_output(PROBE)


def test_an_unknown_name_builds_no_group_and_fails_alike_before_and_after():
    source = textwrap.dedent("""
        import contextlib
        for _ in range(2):
            try:
                from contextlib import nope
            except ImportError as e:
                print(type(e).__name__, e.name)
            try:
                contextlib.nope
            except AttributeError as e:
                print(e)
            contextlib.suppress
    """)
    r = quorvane.Interpreter().execute(source)
    assert r.error is None, r.error
    assert r.stdout == "ImportError contextlib\nmodule 'contextlib' has no attribute 'nope'\n" * 2


# The lazy itertools: a subclass of one made before or after the others, the mark of no item a
# class's state holds, groupby's groups and tee's copies.
ITERTOOLS_PROBE = textwrap.dedent("""
    import itertools as it
    class Sub(it.islice):
        def __init__(self, *args):
            pass
    print(list(Sub(range(5), 2)), issubclass(Sub, it.islice), issubclass(Sub, it.chain))
    print(list(it.pairwise('abc')), [(k, list(g)) for k, g in it.groupby('aab')],
          [list(t) for t in it.tee([1, 2])], list(it.zip_longest([1], 'ab')))
    print(it.islice.__module__, it.islice.__qualname__, type(it.tee([1])[0]).__name__,
          it.groupby.__module__, list(it.chain.from_iterable(['ab'])))
""")

ITERTOOLS_FIRST_READS = [
    "from itertools import groupby",
    "from itertools import tee",
    "import itertools\nitertools._missing",
    "from itertools import combinations_with_replacement",
    "from itertools import count",
]


@pytest.mark.parametrize("first", ITERTOOLS_FIRST_READS)
def test_lazy_itertools_relate_alike_whichever_is_read_first(first):
    r = quorvane.Interpreter().execute(first + "\n" + ITERTOOLS_PROBE)
    assert r.error is None, r.error
    assert r.stdout == host_output(ITERTOOLS_PROBE)


@pytest.mark.parametrize("taken, check", [
    ("from contextlib import suppress, nullcontext", PROBE),
    ("from contextlib import contextmanager\nfrom functools import wraps", PROBE),
    ("from functools import partialmethod\nimport contextlib\ncm = contextlib.closing", PROBE),
    # Iterators whose state holds the mark of no item, made before the import.
    ("import itertools\np = itertools.pairwise([1, 2, 3])\ng = itertools.groupby('aab')",
     "print(list(p), [(k, list(v)) for k, v in g])\n" + ITERTOOLS_PROBE),
])
def test_members_of_groups_made_before_a_snapshot_are_the_modules_after_it(taken, check):
    # The second interpreter makes the groups the first one had not made yet after the import:
    # what it made and what it reads later are one module's members.
    first = quorvane.Interpreter()
    assert first.execute(taken).error is None
    second = quorvane.Interpreter()
    second.import_state(first.export_state())
    expected = host_output(taken + "\n" + check)
    for interp in (first, second):
        r = interp.execute(check)
        assert r.error is None, r.error
        assert r.stdout == expected


TYPING_PROBE = textwrap.dedent("""
    import typing
    T = typing.TypeVar('T')
    print(T, typing.NewType('N', int).__qualname__, typing.get_type_hints.__module__,
          typing.AnyStr, typing.cast(int, 1), typing.List[T], typing.Optional[int])
    class Point(typing.TypedDict):
        x: int
    print(typing.is_typeddict(Point), typing.final(1), typing.overload.__name__)
""")


@pytest.mark.parametrize("first", ["from typing import List", "from typing import cast",
                                   "from typing import TypeVar", "import typing\ntyping.Any"])
def test_typing_reads_alike_whichever_name_is_read_first(first):
    r = quorvane.Interpreter().execute(first + "\n" + TYPING_PROBE)
    assert r.error is None, r.error
    assert r.stdout == host_output(TYPING_PROBE)


STATISTICS_PROBE = textwrap.dedent("""
    import statistics
    r = statistics.linear_regression([1, 2, 3], [2, 4, 6])
    print(r, type(r) is statistics.LinearRegression, statistics.LinearRegression.__module__,
          statistics.mean([1, 2]), statistics.linear_regression([1, 2], [1, 3], proportional=True))
""")


@pytest.mark.parametrize("first", ["import statistics", "from statistics import LinearRegression",
                                   "from statistics import linear_regression"])
def test_statistics_reads_alike_whichever_name_is_read_first(first):
    r = quorvane.Interpreter().execute(first + "\n" + STATISTICS_PROBE)
    assert r.error is None, r.error
    assert r.stdout == host_output(STATISTICS_PROBE)


# gather and wait_for, made apart from the loop, and the loop's own use of gather at its end.
ASYNCIO_PROBE = textwrap.dedent("""
    import asyncio
    async def work(x):
        await asyncio.sleep(0)
        return x * 2
    async def stuck():
        await asyncio.sleep(10)
    async def bad():
        raise ValueError('bad')
    async def main():
        print(await asyncio.gather(work(1), work(2)),
              await asyncio.gather(bad(), work(3), return_exceptions=True))
        try:
            await asyncio.wait_for(stuck(), 0.01)
        except TimeoutError:
            print('timeout', await asyncio.wait_for(work(5), 1))
        g = asyncio.gather(work(1))
        print(type(g).__name__, type(g).__module__, isinstance(g, asyncio.Future), await g)
        asyncio.create_task(stuck())
        await asyncio.sleep(0)
    asyncio.run(main())
    print(asyncio.gather.__module__, asyncio.gather.__qualname__, asyncio.wait_for.__module__)
""")


@pytest.mark.parametrize("first", ["import asyncio", "from asyncio import wait_for",
                                   "import asyncio\nasyncio.run(asyncio.sleep(0))"])
def test_asyncio_waits_alike_whichever_name_is_read_first(first):
    r = quorvane.Interpreter().execute(first + "\n" + ASYNCIO_PROBE)
    assert r.error is None, r.error
    assert r.stdout == host_output(ASYNCIO_PROBE)


def test_members_of_later_groups_kept_in_a_snapshot_are_the_modules_own_after_it():
    first = quorvane.Interpreter()
    assert first.execute(textwrap.dedent("""
        import asyncio, statistics
        g, w = asyncio.gather, asyncio.wait_for
        r = statistics.linear_regression([1, 2], [2, 4])
    """)).error is None
    second = quorvane.Interpreter()
    second.import_state(first.export_state())
    r = second.execute(textwrap.dedent("""
        print(g is asyncio.gather, w is asyncio.wait_for, type(r) is statistics.LinearRegression, r)
        async def main():
            return await g(w(asyncio.sleep(0, 1), 1))
        print(asyncio.run(main()))
    """))
    assert r.error is None, r.error
    assert r.stdout == "True True True LinearRegression(slope=2.0, intercept=0.0)\n[1]\n"


def charged_operations(code):
    """The smallest operation limit under which `code` finishes, less one."""
    low, high = 1, 100_000
    while low < high:
        middle = (low + high) // 2
        result = quorvane.Interpreter(config=Config(max_operations=middle)).execute(code)
        if result.error is None:
            high = middle
        else:
            low = middle + 1
    return low - 1


# Names a module answers without its library's makers: the module's own functions, typing's
# markers. Reading one charges what reading __name__ does, so no maker runs.
@pytest.mark.parametrize("module, name", [
    ("enum", "unique"), ("typing", "cast"), ("typing", "List"), ("abc", "update_abstractmethods"),
    ("itertools", "count"), ("functools", "reduce"),
])
def test_reading_a_name_no_maker_defines_runs_no_maker(module, name):
    read = f"import {module}\n{module}.{name}\n"
    assert charged_operations(read) == charged_operations(read.replace(name, "__name__"))


# The stacks: ExitStack made alone, AsyncExitStack on its base and helpers.
EXIT_STACK_PROBE = textwrap.dedent("""
    import asyncio, contextlib
    @contextlib.contextmanager
    def cm(n):
        yield print('enter', n)
        print('exit', n)
    with contextlib.ExitStack() as s:
        s.enter_context(cm(1))
        s.callback(print, 'callback')
    async def main():
        async with contextlib.AsyncExitStack() as s:
            s.enter_context(cm(2))
            s.push_async_callback(asyncio.sleep, 0)
        try:
            async with contextlib.AsyncExitStack() as s:
                s.callback(lambda: 1 / 0)
                raise KeyError('k')
        except ZeroDivisionError as e:
            print(type(e.__context__).__name__)
    asyncio.run(main())
    print(issubclass(contextlib.AsyncExitStack, contextlib._BaseExitStack),
          issubclass(contextlib.ExitStack, contextlib.AbstractContextManager),
          contextlib.AsyncExitStack.__module__, contextlib.AsyncExitStack.__qualname__)
""")


@pytest.mark.parametrize("first", ["from contextlib import AsyncExitStack",
                                   "from contextlib import ExitStack",
                                   "from contextlib import _BaseExitStack"])
def test_exit_stacks_alike_whichever_is_read_first(first):
    r = quorvane.Interpreter().execute(first + "\n" + EXIT_STACK_PROBE)
    assert r.error is None, r.error
    assert r.stdout == host_output(EXIT_STACK_PROBE)
