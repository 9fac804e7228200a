"""Names given as values to getattr, hasattr, setattr and delattr: a name that nothing ends up
holding is not kept by the interpreter, so probing for many distinct names leaves its account
and its later runs as they were, while lookups answer as CPython's do. A name stored that way
as an instance's attribute is given back once no instance holds it."""

import pytest

import quorvane
from conftest import cpython_stdout

SETUP = """\
class A:
    pass

class Hooked:
    def __getattr__(self, name):
        seen.append(name)
        raise AttributeError(name)

seen = []
a = A()
h = Hooked()
"""

PROBES = {
    "getattr": "getattr(a, 'x' * 1000 + str(i), None)",
    "hasattr": "hasattr(a, 'x' * 1000 + str(i))",
    "getattr raising": "try:\n        getattr(a, 'x' * 1000 + str(i))\n    except AttributeError:\n        pass",
    "delattr": "try:\n        delattr(a, 'x' * 1000 + str(i))\n    except AttributeError:\n        pass",
    "refused setattr": "try:\n        setattr(1, 'x' * 1000 + str(i), 0)\n    except AttributeError:\n        pass",
    "builtin value": "getattr([], 'x' * 1000 + str(i), None)",
    "class": "getattr(A, 'x' * 1000 + str(i), None)",
    "module": "getattr(math, 'x' * 1000 + str(i), None)",
}


@pytest.mark.parametrize("probe", PROBES.values(), ids=PROBES.keys())
def test_missed_probes_keep_no_name(probe):
    interp = quorvane.Interpreter()
    assert interp.execute(SETUP + "import math").error is None
    start = interp.accounted_bytes()
    r = interp.execute(f"for i in range(3000):\n    {probe}")
    assert r.error is None
    assert interp.accounted_bytes() - start < 20_000
    assert interp.execute("print(getattr(a, 'x' * 1000 + '7', 'absent'))").stdout == "absent\n"


def test_probing_distinct_names_cannot_fill_an_interpreter_for_good():
    interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=8_000_000))
    assert interp.execute(SETUP).error is None
    start = interp.accounted_bytes()
    for k in range(4):
        r = interp.execute(
            f"for i in range(5000):\n"
            f"    n = 'y' * 1000 + str({k} * 5000 + i)\n"
            f"    getattr(a, n, None)\n"
            f"    hasattr(a, n)\n"
        )
        assert r.error is None
    assert interp.accounted_bytes() - start < 20_000
    assert interp.execute("print(len([0] * 1000))").stdout == "1000\n"


def test_names_a_store_kept_stay_and_a_hook_may_see_the_name():
    interp = quorvane.Interpreter()
    code = SETUP + (
        "for i in range(3):\n"
        "    setattr(a, 'k' + 'x' * 100 + str(i), i)\n"
        "    getattr(h, 'h' + 'x' * 100 + str(i), None)\n"
        "print(sorted(len(n) for n in vars(a)), [len(n) for n in seen])\n"
        "print(getattr(a, 'k' + 'x' * 100 + '2'), hasattr(a, 'k' + 'x' * 100 + '3'))\n"
        "print(getattr(h, seen[0], 'gone'), vars(a).get('k' + 'x' * 100 + '1'))\n"
    )
    r = interp.execute(code)
    assert r.error is None
    expected = cpython_stdout(code)
    assert r.stdout == expected


ERRORS = [
    "getattr(a, 'missing_' + 'x')",
    "delattr(a, 'missing_' + 'x')",
    "setattr(1, 'missing_' + 'x', 2)",
    "getattr(h, 'missing_' + 'x')",
    "getattr(a, 3)",
    "getattr([], 'missing_' + 'x')",
    "getattr(A, 'missing_' + 'x')",
]


@pytest.mark.parametrize("expr", ERRORS)
def test_errors_of_missed_probes_are_cpythons(expr):
    interp = quorvane.Interpreter()
    code = SETUP + f"try:\n    {expr}\nexcept Exception as e:\n    print(type(e).__name__, e)\n"
    for _ in range(2):
        r = interp.execute(code)
        assert r.error is None
    expected = cpython_stdout(code)
    assert r.stdout == expected


def test_snapshots_round_trip_after_forgotten_names():
    interp = quorvane.Interpreter()
    code = SETUP + (
        "for i in range(50):\n"
        "    getattr(a, 'z' * 200 + str(i), None)\n"
        "setattr(a, 'kept' + 'x' * 5, 1)\n"
        "for i in range(50):\n"
        "    hasattr(a, 'w' * 200 + str(i))\n"
    )
    assert interp.execute(code).error is None
    other = quorvane.Interpreter()
    other.import_state(interp.export_state())
    r = other.execute("print(a.keptxxxxx, getattr(a, 'z' * 200 + '1', 0), vars(a))")
    assert r.stdout == "1 0 {'keptxxxxx': 1}\n"


# Each stores a distinct 1 KB name `n` as an instance attribute, then lets it go.
RELEASES = {
    "setattr then delattr": "setattr(a, n, 1)\n    delattr(a, n)",
    "dropped instance": "o = A()\n    setattr(o, n, 1)\n    o = None",
    "two holders": "o, p = A(), A()\n    setattr(o, n, 1)\n    setattr(p, n, 2)\n"
    "    delattr(o, n)\n    p = o = None",
    "looked up while held": "setattr(a, n, 1)\n    getattr(a, n)\n    hasattr(a, n)\n"
    "    delattr(a, n)",
    "copies": "o = A()\n    setattr(o, n, 1)\n    c, d = copy.copy(o), copy.deepcopy(o)\n"
    "    o = c = d = None",
    "vars of a dropped instance": "o = A()\n    setattr(o, n, 1)\n    vars(o)\n    o = None",
}


@pytest.mark.parametrize("release", RELEASES.values(), ids=RELEASES.keys())
def test_stored_names_are_given_back_once_released(release):
    interp = quorvane.Interpreter()
    assert interp.execute(SETUP + "import copy").error is None
    start = interp.accounted_bytes()
    r = interp.execute(
        f"for i in range(3000):\n    n = 'x' * 1000 + str(i)\n    {release}"
    )
    assert r.error is None
    assert interp.accounted_bytes() - start < 20_000
    assert interp.execute("print(getattr(a, 'x' * 1000 + '7', 'absent'))").stdout == "absent\n"


def assert_runs_match_cpython(interp, runs):
    """The runs, one after another in `interp`, print what CPython prints for them as one program."""
    got = []
    for code in runs:
        r = interp.execute(code)
        assert r.error is None, r.error
        got.append(r.stdout)
    expected = cpython_stdout("".join(runs))
    assert "".join(got) == expected


def test_names_kept_elsewhere_stay_while_released_ones_come_back():
    interp = quorvane.Interpreter()
    runs = [
        SETUP + (
            "b = A()\n"
            "for i in range(6):\n"
            "    n = 'k' + 'x' * 80 + str(i)\n"
            "    setattr(a, n, i)\n"
            "    setattr(b, n, -i)\n"
            "    delattr(a, n)\n"
            "setattr(A, 'k' + 'x' * 80 + '1', 'class')\n"
            "setattr(a, 'dy' + 'n', 'dynamic')\n"
            "keys = list(vars(b))\n"
            "print(sorted(vars(b).values()), vars(a))\n"
        ),
        "b = None\n"
        "print([getattr(a, 'k' + 'x' * 80 + str(i), None) for i in range(6)])\n"
        "print(a.dyn, [hasattr(a, k) for k in keys])\n",
        "delattr(a, 'dyn')\nsetattr(a, 'dy' + 'n', 'again')\nprint(a.dyn, vars(a))\n"
        "for k in keys:\n    setattr(a, k, len(k))\nprint(sorted(getattr(a, k) for k in keys))\n",
    ]
    assert_runs_match_cpython(interp, runs)
    other = quorvane.Interpreter()
    other.import_state(interp.export_state())
    r = other.execute("print(a.dyn, len(vars(a)), getattr(A, 'k' + 'x' * 80 + '1'))")
    assert r.stdout == "again 7 class\n"


def test_many_runs_of_fresh_long_names_fit_a_small_limit():
    interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=8_000_000))
    assert interp.execute(SETUP).error is None
    start = interp.accounted_bytes()
    for k in range(40):
        r = interp.execute(
            f"o = A()\nsetattr(o, 'y' * 10**6 + '{k}', {k})\n"
            f"setattr(a, 'z' * 1000 + '{k}', 1)\ndelattr(a, 'z' * 1000 + '{k}')\n"
            f"print(len(vars(o)))\no = None\n"
        )
        assert r.error is None, r.error
        assert r.stdout == "1\n"
    assert interp.accounted_bytes() - start < 20_000


OTHERS = SETUP + """\
def f(**k):
    return k

def g():
    pass

class M:
    def m(self, **k):
        return len(k)
"""

# Each lets go of a distinct 1 KB name `n` it gave to a class, a function or a call.
OTHER_RELEASES = {
    "class attribute deleted": "setattr(A, n, 1)\n    delattr(A, n)",
    "class attribute read while held": "setattr(A, n, 1)\n    getattr(A, n)\n    getattr(a, n)\n"
    "    delattr(A, n)",
    "function attribute deleted": "setattr(g, n, 1)\n    delattr(g, n)",
    "dropped function": "h = lambda: 0\n    setattr(h, n, 1)\n    h = None",
    "keyword to **kwargs": "f(**{n: 1})",
    "keywords forwarded": "f(**f(**{n: 1, n + 'b': 2}))",
    "keyword to a method": "M().m(**{n: i})",
    "keyword stored and let go": "o = A()\n    for k in f(**{n: 1}):\n        setattr(o, k, 1)\n"
    "    o = None",
    "unexpected keyword": "try:\n        g(**{n: 1})\n    except TypeError:\n        pass",
    "class made by type()": "type(n, (), {})",
    "class made by type() and kept a while": "C = type(n, (A,), {'k': i})\n    C().k\n    C = None",
}


@pytest.mark.parametrize("release", OTHER_RELEASES.values(), ids=OTHER_RELEASES.keys())
def test_names_given_to_classes_functions_and_calls_are_given_back(release):
    interp = quorvane.Interpreter()
    assert interp.execute(OTHERS).error is None
    start = interp.accounted_bytes()
    r = interp.execute(f"for i in range(3000):\n    n = 'x' * 1000 + str(i)\n    {release}")
    assert r.error is None, r.error
    assert interp.accounted_bytes() - start < 20_000
    r = interp.execute("print(getattr(A, 'x' * 1000 + '7', 'absent'), f(**{'x' * 1000: 1}).keys())")
    assert r.stdout == f"absent dict_keys(['{'x' * 1000}'])\n"


def test_names_kept_by_classes_functions_and_calls_stay_right_across_runs():
    runs = [
        OTHERS + (
            "import functools, abc\n"
            "p = functools.partial(f, **{'p' + 'x' * 50: 1})\n"
            "k = f(**{'q' + 'x' * 50: 2, 'r' + 'x' * 50: 3})\n"
            "setattr(A, 'c' + 'x' * 50, 3)\n"
            "setattr(g, 'd' + 'x' * 50, 4)\n"
            "setattr(g, 'e' + 'x' * 50, 5)\n"
            "w = functools.wraps(g)(lambda: 0)\n"
            "delattr(g, 'e' + 'x' * 50)\n"
            "o = A()\n"
            "for name in k:\n    setattr(o, name, len(name))\n"
            "class B(abc.ABC):\n    pass\n"
            "setattr(B, 's' + 'x' * 50, abc.abstractmethod(lambda self: 0))\n"
            "abc.update_abstractmethods(B)\n"
            "T = type('T' + 'x' * 50, (A,), {})\n"
            "def h():\n    pass\n"
            "setattr(h, 'h' + 'x' * 50, 8)\n"
            "ex = Exception()\n"
            "setattr(ex, 't' + 'x' * 50, 6)\n"
            "print(sorted(p(**{'u' + 'x' * 50: 0})), sorted(vars(o).items()))\n"
        ),
        "g = None\nk = None\n"
        "print(getattr(w, 'd' + 'x' * 50), getattr(w, 'e' + 'x' * 50), getattr(A, 'c' + 'x' * 50))\n"
        "print(vars(o), T.__name__, type(T()).__qualname__, T().__class__ is T)\n"
        "print(sorted(B.__abstractmethods__), vars(ex), sorted(p.keywords))\n"
        "print(sorted(f(**{'q' + 'x' * 50: 7})), getattr(o, 'q' + 'x' * 50))\n",
    ]
    interp = quorvane.Interpreter()
    assert_runs_match_cpython(interp, runs)
    other = quorvane.Interpreter()
    other.import_state(interp.export_state())
    r = other.execute("print(getattr(A, 'c' + 'x' * 50), len(vars(o)), getattr(h, 'h' + 'x' * 50),"
                      " T.__name__[:2])")
    assert r.stdout == "3 2 8 Tx\n"


def test_many_runs_of_fresh_long_keywords_and_class_names_fit_a_small_limit():
    interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=8_000_000))
    assert interp.execute(OTHERS).error is None
    start = interp.accounted_bytes()
    for k in range(30):
        r = interp.execute(
            f"n = 'y' * 10**6 + '{k}'\n"
            f"print(len(f(**{{n: 1, 'z' + n: 2}})), M().m(**{{n: 0}}))\n"
            f"setattr(A, n, {k})\nsetattr(g, n, {k})\n"
            f"print(getattr(a, n) + getattr(g, n))\n"
            f"delattr(A, n)\ndelattr(g, n)\ndel n\n"
        )
        assert r.error is None, r.error
        assert r.stdout == f"2 1\n{2 * k}\n"
    assert interp.accounted_bytes() - start < 20_000


# Names classes take from data, and ** keys passed on to callees that keep none, while other
# names come and go and their ids are taken again: each stays right in later runs and in a copy
# of the state.
def test_names_classes_take_from_data_stay_right_across_runs():
    runs = [
        "import abc, collections, dataclasses, enum, functools\n"
        "x = 'x' * 60\n"
        "N = collections.namedtuple('N', ['f' + x, 'g' + x], defaults=[2])\n"
        "S = type('S', (), {'__slots__': ('s' + x,), 'k' + x: 'key'})\n"
        "D = dataclasses.make_dataclass('D', ['m' + x, ('o' + x, int, dataclasses.field(default=4))])\n"
        "E = enum.Enum('E', ['v' + x, 'w' + x])\n"
        "B = type('B', (abc.ABC,), {'a' + x: abc.abstractmethod(lambda self: 0)})\n"
        "delattr(B, 'a' + x)\n"
        "class K:\n    def __init_subclass__(cls, **k):\n        cls.seen = sorted(k)\n"
        "class L(K, **{'c' + x: 1}):\n    pass\n"
        "class IE(ImportError):\n    pass\n"
        "ie = IE(**{'path': 'p', 'name': 'n'})\n"
        "s = S()\nsetattr(s, 's' + x, 5)\n"
        "p = functools.partial(dict, **{'q' + x: 1})\n",
        "class O:\n    pass\n"
        "o = O()\n"
        "for i in range(300):\n"
        "    n = 'z' * 70 + str(i)\n"
        "    setattr(o, n, i)\n    delattr(o, n)\n    dict(**{n: i})\n"
        "    type(n, (), {n: i})\n"
        "print(N(1), N(1)[0], getattr(N(1), 'g' + x), N._fields == ('f' + x, 'g' + x))\n"
        "print(getattr(S, 'k' + x), getattr(s, 's' + x), S.__slots__ == ('s' + x,))\n"
        "d = D(3)\nprint(getattr(d, 'm' + x), getattr(d, 'o' + x),"
        " [f.name[:2] for f in dataclasses.fields(D)])\n"
        "print(E['v' + x].value, E(2).name == 'w' + x, [m.name[:2] for m in E])\n"
        "try:\n    B()\nexcept TypeError as e:\n    print(str(e).replace(x, '-'))\n"
        "print(L.seen == ['c' + x], ie.path, ie.name, sorted(p()) == ['q' + x])\n",
    ]
    interp = quorvane.Interpreter()
    assert_runs_match_cpython(interp, runs)
    other = quorvane.Interpreter()
    other.import_state(interp.export_state())
    r = other.execute(runs[1])
    assert r.error is None, r.error
    assert r.stdout == interp.execute(runs[1]).stdout
