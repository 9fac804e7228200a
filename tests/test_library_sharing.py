"""Library modules written in Python are parsed once per process and each interpreter runs a
copy of its own: what a script sees, and what it may change, stays its interpreter's."""

import contextlib
import io
import textwrap

import pytest

import quorvane
from quorvane import Config
from quorvane._testing import walk_paths
from isolated import run_host_program

# Touches most library sources: the loop, classes made by makers, module-level functions, their
# generators and comprehensions, and a library method's super() call.
LIBRARIES = """
import asyncio, dataclasses, enum, statistics, textwrap, collections, heapq, json, typing, string
import random
class Color(enum.Flag):
    RED = 1
    BLUE = 2
@dataclasses.dataclass
class P:
    x: int
async def main():
    await asyncio.sleep(0)
    return 2
print(asyncio.run(main()), repr(Color.RED | Color.BLUE), dataclasses.asdict(P(1)))
print(statistics.mean([1, 2, 4]), textwrap.wrap("a b c d", 3), list(heapq.merge([1, 3], [2])))
print(collections.UserDict(a=1), json.dumps({"a": [1]}, indent=1), string.Template("$a").substitute(a=1))
print(asyncio.run.__qualname__, asyncio.Task.__qualname__, asyncio.Task.cancel.__qualname__)
print(textwrap.wrap.__qualname__, statistics.NormalDist.__qualname__, statistics.NormalDist.pdf.__module__)
print(typing.NamedTuple("T", [("a", int)])(1), random.Random(3).random())
g = heapq.merge([1], [2])
print(g.__name__, g.__qualname__, list(g), sorted(statistics.multimode("aabbc")))
class T2(string.Template):
    delimiter = "%"
print(T2("%b").substitute(b=2), T2("%b-%c").safe_substitute({"b": 1}))
"""

# What CPython 3.11 prints for LIBRARIES.
EXPECTED = """2 <Color.RED|BLUE: 3> {'x': 1}
2.3333333333333335 ['a b', 'c d'] [1, 2, 3]
{'a': 1} {
 "a": [
  1
 ]
} 1
run Task Task.cancel
wrap NormalDist statistics
T(a=1) 0.23796462709189137
merge merge [1, 2] ['a', 'b']
2 1-%c
"""


def test_interpreters_starting_together_on_threads_each_run_the_libraries_alike():
    # A fresh process, so the threads race to the first parse of every source; each
    # interpreter's memory account comes out the same, the first one's too.
    program = textwrap.dedent(f"""
        import threading
        import quorvane
        SOURCE = {LIBRARIES!r}
        results = [None] * 8
        start = threading.Barrier(8)
        def run(i):
            interp = quorvane.Interpreter()
            start.wait()
            r = interp.execute(SOURCE)
            results[i] = (r.stdout, r.error, interp.accounted_bytes())
        threads = [threading.Thread(target=run, args=(i,)) for i in range(8)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        later = quorvane.Interpreter()
        r = later.execute(SOURCE)
        results.append((r.stdout, r.error, later.accounted_bytes()))
        assert len(set(results)) == 1, results
        print(results[0][0], end="")
        assert results[0][1] is None, results[0][1]
    """)
    done = run_host_program(program)
    assert done.returncode == 0, done.stderr
    assert done.stdout == EXPECTED


def test_changes_to_library_objects_stay_in_their_interpreter():
    first = quorvane.Interpreter()
    change = first.execute(
        "import textwrap, statistics, asyncio, collections\n"
        "textwrap.wrap.__name__ = 'mine'\n"
        "textwrap.wrap.__qualname__ = 'my.wrap'\n"
        "textwrap.wrap.__defaults__ = (3,)\n"
        "statistics.NormalDist.pdf.marker = 1\n"
        "asyncio.Task.cancel = None\n"
        "asyncio.sleep.marker = 3\n"
        "collections.UserDict.extra = 2\n"
        "print(textwrap.wrap.__name__, statistics.NormalDist.pdf.marker, asyncio.Task.cancel)\n")
    assert change.error is None and change.stdout == "mine 1 None\n"
    second = quorvane.Interpreter()
    seen = second.execute(
        "import textwrap, statistics, asyncio, collections\n"
        "print(textwrap.wrap.__name__, hasattr(statistics.NormalDist.pdf, 'marker'),\n"
        "      asyncio.Task.cancel.__qualname__, hasattr(collections.UserDict, 'extra'),\n"
        "      hasattr(asyncio.sleep, 'marker'))\n"
        "print(textwrap.wrap.__qualname__, textwrap.wrap.__defaults__, textwrap.wrap('a b c'))\n")
    assert seen.error is None
    assert seen.stdout == "wrap False Task.cancel False False\nwrap (70,) ['a b c']\n"
    again = first.execute("print(textwrap.wrap.__name__, collections.UserDict.extra,\n"
                          "      textwrap.wrap.__qualname__, textwrap.wrap('a b c'))")
    assert again.stdout == "mine 2 my.wrap ['a b', 'c']\n"


def test_a_library_refused_by_the_memory_limit_loads_in_a_later_interpreter():
    small = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=20_000))
    refused = small.execute("import asyncio\nasyncio.run(asyncio.sleep(0))")
    assert isinstance(refused.error, quorvane.LimitExceededError)
    assert "memory usage" in str(refused.error)
    loaded = quorvane.Interpreter().execute(
        "import asyncio\nasync def f():\n    return 3\nprint(asyncio.run(f()))")
    assert loaded.error is None and loaded.stdout == "3\n"


# Members made by library sources, each read twice, with other libraries' makers run between.
MEMBERS = [
    ("heapq", "merge"), ("heapq", "nlargest"), ("struct", "Struct"), ("enum", "Enum"),
    ("enum", "EnumMeta"), ("enum", "STRICT"), ("enum", "FlagBoundary"), ("abc", "ABC"),
    ("abc", "abstractproperty"), ("calendar", "day_name"), ("calendar", "TextCalendar"),
    ("asyncio", "run"), ("asyncio", "sleep"), ("collections", "UserDict"), ("statistics", "NormalDist"),
    ("string", "Template"), ("random", "Random"), ("contextlib", "contextmanager"),
    ("contextlib", "ExitStack"), ("functools", "wraps"), ("typing", "NamedTuple"),
    ("typing", "Protocol"), ("dataclasses", "dataclass"), ("itertools", "islice"),
]


def test_a_library_member_is_the_same_object_at_every_read():
    others = ("import heapq, enum, calendar, asyncio, typing\n"
              "heapq.merge, enum.Enum, calendar.day_name, asyncio.run, typing.Protocol\n")
    lines = [f"import {m}\nfirst = {m}.{n}\n{others}print({m}.{n} is first, end=' ')\n"
             for m, n in MEMBERS]
    r = quorvane.Interpreter().execute("".join(lines))
    assert r.error is None, r.error
    assert r.stdout.split() == ["True"] * len(MEMBERS)
    # EnumMeta is EnumType's older name, one class.
    r = quorvane.Interpreter().execute("import enum\nprint(enum.EnumMeta is enum.EnumType)")
    assert r.stdout == "True\n"


def test_a_name_a_library_does_not_define_fails_before_and_after_its_maker_runs():
    program = textwrap.dedent("""
        import heapq, calendar, enum, abc
        for module, name, made in [(heapq, 'nope', 'merge'), (calendar, 'nope', 'month_name'),
                                   (enum, 'nope', 'unique'), (abc, 'nope', 'abstractproperty')]:
            for _ in range(2):
                try:
                    getattr(module, name)
                except AttributeError as e:
                    print(e)
                getattr(module, made)
    """)
    r = quorvane.Interpreter().execute(program)
    assert r.error is None, r.error
    assert r.stdout.splitlines() == [
        f"module '{m}' has no attribute 'nope'" for m in ("heapq", "calendar", "enum", "abc")
        for _ in range(2)]


def test_library_functions_first_called_after_a_snapshot_move_run_as_before():
    # The functions are defined but none of their bodies has run when the state is exported;
    # reading the state runs the library sources again, in the second interpreter.
    source = textwrap.dedent("""
        import statistics, textwrap, heapq
        mean, wrap, nsmallest = statistics.mean, textwrap.wrap, heapq.nsmallest
        dist = statistics.NormalDist(0, 1)
    """)
    first = quorvane.Interpreter()
    assert first.execute(source).error is None
    second = quorvane.Interpreter()
    second.import_state(first.export_state())
    check = "print(mean([1, 2, 4]), wrap('a b c d', 3), nsmallest(2, [5, 1, 3]), dist.cdf(0))"
    for interp in (first, second):
        r = interp.execute(check)
        assert r.error is None, r.error
        assert r.stdout == "2.3333333333333335 ['a b', 'c d'] [1, 3] 0.5\n"


def interpreter(walked=False, **limits):
    """An Interpreter; with `walked`, one kept on the tree-walker's paths."""
    interp = quorvane.Interpreter(config=Config(**limits))
    if walked:
        walk_paths(interp)
    return interp


def charged_operations(code, walked=False):
    """The smallest operation limit under which `code` finishes, less one."""
    low, high = 1, 100_000
    while low < high:
        middle = (low + high) // 2
        result = interpreter(walked, max_operations=middle).execute(code)
        if result.error is None:
            high = middle
        else:
            assert "operations" in str(result.error), result.error
            low = middle + 1
    return low - 1


# A library function's first calls in an interpreter run its body on the tree-walker, and the
# later ones its compiled form: each call charges the same, gives the same and fails the same.
CALLS = 6  # past the walked calls
@pytest.mark.parametrize(
    "setup, call",
    [
        ("import statistics\nstatistics.mean([1])", "print(statistics.median([3, 1, 2]))"),
        ("import textwrap\ntextwrap.wrap('a')", "print(textwrap.fill('a b c d e', 3))"),
        ("import asyncio\nasync def main():\n    return 1", "print(asyncio.run(main()))"),
        ("import heapq", "print(list(heapq.merge([1, 4], [2, 3], reverse=False)))"),
    ],
)
def test_a_library_functions_first_and_later_calls_charge_alike(setup, call):
    charges = [charged_operations("\n".join([setup] + [call] * k)) for k in range(1, CALLS + 1)]
    assert len({b - a for a, b in zip(charges, charges[1:])}) == 1, charges
    r = quorvane.Interpreter().execute("\n".join([setup] + [call] * CALLS))
    assert r.error is None, r.error
    lines = r.stdout.splitlines()
    assert lines == lines[: len(lines) // CALLS] * CALLS


# First calls whose loops go on past the passes the tree-walker takes before the loop continues
# compiled: while loops left by continue, break and return, for loops over lists and iterators.
LONG_LOOPS = [
    ("import textwrap\nwords = ' '.join(['ab'] * 60)", "print(textwrap.fill(words, 20))"),
    ("import textwrap\nwords = ' '.join(['ab'] * 60)", "print(textwrap.shorten(words, 40))"),
    ("import statistics\nxs = [i / 4 for i in range(40)]",
     "print(statistics.mean(xs), statistics.pvariance(xs))"),
    ("import statistics\nxs = [1] * 20 + ['x']",
     "try:\n    statistics.mean(xs)\nexcept TypeError as e:\n    print(e)"),
    ("import heapq\nxs = list(range(0, 60, 3))", "print(list(heapq.merge(xs, range(1, 60, 3))))"),
]


@pytest.mark.parametrize("setup, call", LONG_LOOPS)
def test_a_first_call_handing_its_loops_to_the_compiled_form_runs_as_walked_throughout(setup,
                                                                                      call):
    # An interpreter on the tree-walker's paths walks every loop to its end: the same output
    # and the same charges.
    code = f"{setup}\n{call}"
    assert charged_operations(code) == charged_operations(code, walked=True)
    outputs = [interpreter(walked).execute(code) for walked in (False, True)]
    assert all(r.error is None for r in outputs), [r.error for r in outputs]
    assert outputs[0].stdout == outputs[1].stdout
    with contextlib.redirect_stdout(io.StringIO()) as host:
        exec(code, {})
    assert outputs[0].stdout == host.getvalue()


def test_a_library_function_fails_alike_on_its_first_and_later_calls():
    r = quorvane.Interpreter().execute(textwrap.dedent("""
        import statistics
        for data in ([], [], [1], [], [], [], [1], []):
            try:
                print(statistics.stdev(data))
            except statistics.StatisticsError as e:
                print(type(e).__name__, e)
    """))
    assert r.error is None, r.error
    assert r.stdout.splitlines() == ["StatisticsError stdev requires at least two data points"] * 8


def test_a_script_naming_what_a_library_names_inside_keeps_both_apart():
    # The script's names are ones asyncio and UserDict use for their own globals and
    # attributes; a name made from a str at run time is the same name as the written one.
    interp = quorvane.Interpreter()
    result = interp.execute(textwrap.dedent("""
        import asyncio, collections
        def sleep(delay): return "mine"
        class Task: pass
        data = "script"
        async def main():
            await asyncio.sleep(0)
            return sleep(0)
        d = collections.UserDict(a=1)
        setattr(d, "loop", 5)
        print(asyncio.run(main()), Task.__qualname__, data, d.data, d.loop, getattr(d, "data"))
    """))
    assert result.error is None
    assert result.stdout == "mine Task script {'a': 1} 5 {'a': 1}\n"
    moved = quorvane.Interpreter()
    moved.import_state(interp.export_state())
    assert moved.execute("print(data, d.loop, sleep(1))").stdout == "script 5 mine\n"
