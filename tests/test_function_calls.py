"""Calls of user functions and lambdas through `Interpreter.execute`: the depth limit."""


import pytest

import quorvane
from conftest import cpython_stdout

CHAIN = "def f(k):\n    return 0 if k == 0 else 1 + f(k - 1)\nprint(f({}))"


def run(code, depth):
    interp = quorvane.Interpreter(config=quorvane.Config(max_recursion_depth=depth))
    return interp, interp.execute(code)


def assert_recursion_error(result, limit):
    assert isinstance(result.error, quorvane.RecursionLimitError), result.error
    assert result.error.limit == limit


def test_a_chain_of_limit_calls_runs_and_one_more_fails():
    interp, result = run(CHAIN.format(9), 10)
    assert (result.error, result.stdout) == (None, "9\n")
    assert_recursion_error(interp.execute(CHAIN.format(10)), 10)
    # The depth is back to zero for the next run.
    assert interp.execute(CHAIN.format(9)).stdout == "9\n"


@pytest.mark.parametrize("code", [
    # At the limit a call with wrong arguments reports the depth, not the binding.
    "def g(k):\n    return g(k + 1) if k < 3 else g()\ng(1)",
    "f = lambda k: f(k + 1)\nf(0)",
    "class C:\n    def m(self, k):\n        return self.m(k + 1)\nC().m(0)",
    "def gen(k):\n    yield from gen(k + 1)\nlist(gen(0))",
])
def test_calls_past_the_limit_fail_with_the_recursion_error(code):
    assert_recursion_error(run(code, 3)[1], 3)


def test_a_caught_recursion_error_leaves_calls_working():
    code = ("def h(k):\n    return h(k + 1)\n"
            "try:\n    h(0)\nexcept RecursionError as e:\n    print('caught', e)\n"
            "def two():\n    return 2\nprint(two(), len([1]))")
    _, result = run(code, 5)
    assert result.error is None, result.error
    assert result.stdout == "caught maximum recursion depth exceeded\n2 1\n"


@pytest.mark.parametrize("code, message", [
    ("x = 1\n@undefined_deco\ndef f():\n    pass", "name 'undefined_deco' is not defined (at line 2)"),
    ("@str\n@len\n\ndef f():\n    pass", "object of type 'function' has no len() (at line 2)"),
    ("def boom(fn):\n    raise ValueError('inside')\n@str\n@boom\ndef f():\n    pass",
     "inside (at line 2)"),
])
def test_a_failing_decorator_reports_its_own_line(code, message):
    _, result = run(code, 100)
    assert str(result.error).endswith(message), result.error


def test_keywords_passed_on_by_star_calls_and_partials_bind_as_cpython():
    # Calls whose arguments come gathered (`**` mappings, partials) bind keywords to plain
    # parameters in the frame; any other case gets the general binding's error.
    code = """
import functools
def f(a, b=2, c=0):
    return (a, b, c)
def g(a, /, b=0):
    return (a, b)
def nine(a, b, c, d, e, f, g, h, i):
    return a + b + c + d + e + f + g + h + i
calls = [
    lambda: f(*(1,), **{'c': 3}),
    lambda: f(**{'b': 5, 'a': 1}),
    lambda: functools.partial(f, c=9)(1),
    lambda: functools.partial(f, 1, c=9)(b=8),
    lambda: nine(**{k: ord(k) for k in 'abcdefghi'}),
    lambda: f(*(1,), **{'a': 2}),
    lambda: f(*(1,), **{'z': 2}),
    lambda: f(**{'c': 1}),
    lambda: f(*(1, 2, 3, 4)),
    lambda: g(1, **{'a': 1}),
    lambda: functools.partial(f, 1)(a=2),
]
for call in calls:
    try:
        print(call())
    except TypeError as e:
        print('TypeError:', e)
"""
    ours = quorvane.Interpreter().execute(code)
    assert ours.error is None, ours.error
    host = cpython_stdout(code)
    assert ours.stdout == host


def test_keywords_gathered_by_double_star_parameters_bind_as_cpython():
    # Each call gathers its own dict, whose keys are the strs of the names, the same across
    # calls and runs; a call made again costs no more memory once a first one ran.
    code = """
def f(**kw):
    kw['a'] = kw.get('a', 0) + 1
    return kw
def wrap(*args, **kwargs):
    return f(*args, **kwargs)
first, second = f(a=1, b=2), f(a=1, b=2)
print(first, second, first is second)
k1, k2 = next(iter(f(name=1))), next(iter(wrap(name=2)))
print(k1 == 'name', hash(k1) == hash('name'), k1 is k2, k1 + '!', k1.upper())
print(wrap(a=5, z=1), {**f(q=1), 'q': 7}, wrap(**{'a': 3, 'b' * 3: 4}))
"""
    interp = quorvane.Interpreter()
    ours = interp.execute(code)
    assert ours.error is None, ours.error
    host = cpython_stdout(code)
    assert ours.stdout == host
    again = ("for i in range(50):\n    r = (f(x=i, y=i), wrap(x=i, name=i))\n"
             "print(sorted(r[1]))\ndel r\n")
    assert interp.execute(again).stdout == "['a', 'name', 'x']\n"
    before = interp.accounted_bytes()
    assert interp.execute(again).stdout == "['a', 'name', 'x']\n"
    assert interp.accounted_bytes() == before


SIGNATURES = [
    "a, b=2, *, k, m=5",
    "a, /, b, *args, k=1, **kw",
    "*args, **kw",
    "a, *, k",
    "a, b, /, c=3, **kw",
    "*, k=1",
    "a, *args",
    "a=1, *args, b, **kw",
]
ARGUMENTS = [
    "", "1", "1, 2", "1, 2, 3, 4", "k=3", "1, k=3", "1, 2, k=3, m=4", "a=1, k=2", "1, a=2",
    "1, 2, b=3", "1, b=2, k=3, z=4", "1, z=1, y=2", "k=1, k2=2, k3=3, k4=4", "*(1, 2), k=1",
    "**{'a': 1, 'k': 2}", "1, **{'z': 1, 'k': 2}", "*(1, 2, 3), **{'b': 1}", "**{'args': 1}",
    "1, 2, **{'kw': 5, 'b': 6}", "1, **dict.fromkeys('abcdefghij', 0)",
]


def test_every_parameter_shape_binds_and_refuses_as_cpython():
    # Calls that bind cleanly take a quick path; any other gets the general binding, whose
    # messages are CPython's. The same calls run as functions, lambdas, bound methods and
    # generator functions.
    lines = ["def show(call):\n    try:\n        print(call())\n"
             "    except TypeError as e:\n        print('TypeError:', e)"]
    for n, sig in enumerate(SIGNATURES):
        names = [p.split("=")[0].strip(" *") for p in sig.split(",")]
        bound = ", ".join(name for name in names if name not in ("", "/")) + ","
        lines.append(f"def f{n}({sig}):\n    return ({bound})")
        lines.append(f"l{n} = lambda {sig}: ({bound})")
        lines.append(f"class C{n}:\n    def m(self, {sig}):\n        return ({bound})")
        lines.append(f"def g{n}({sig}):\n    yield ({bound})")
        for call in ARGUMENTS:
            for callee in (f"f{n}", f"l{n}", f"C{n}().m"):
                lines.append(f"show(lambda: {callee}({call}))")
            lines.append(f"show(lambda: next(g{n}({call})))")
    code = "\n".join(lines)
    ours = quorvane.Interpreter().execute(code)
    assert ours.error is None, ours.error
    host = cpython_stdout(code)
    assert ours.stdout.splitlines() == host.splitlines()


def test_keyword_defaults_and_gathered_dicts_follow_their_changes():
    code = """
def f(a, *, k=1, m=2, **kw):
    kw[a] = k + m
    return kw
print(f(0), f(1, z=1), f(2, m=5, y=0))
f.__kwdefaults__ = {'m': 10, 'k': 20}
print(f(3), f.__kwdefaults__)
f.__kwdefaults__ = {'k': 1}
try:
    f(4)
except TypeError as e:
    print(e)
f.__kwdefaults__ = None
try:
    f(5, k=1)
except TypeError as e:
    print(e)
def g(**kw):
    kw.update((str(i), i) for i in range(40))
    del kw['a']
    kw['a'] = 'last'
    return list(kw)[:3], list(kw)[-1], len(kw)
print(g(a=1, b=2), g(b=1, a=2, c=3))
"""
    ours = quorvane.Interpreter().execute(code)
    assert ours.error is None, ours.error
    host = cpython_stdout(code)
    assert ours.stdout == host


def test_a_lone_star_argument_passes_its_items_to_every_kind_of_callee_as_cpython():
    # A tuple after a lone `*` is passed on in place; lists, generators and other iterables are
    # gathered; the errors name the callee as CPython's do.
    code = """
import functools
class C:
    def m(self, *a, **k):
        return ('m', a, sorted(k.items()))
    @staticmethod
    def s(*a, **k):
        return ('s', a, k)
class L(list):
    pass
def f(*a, **k):
    return (a, k)
t, kw = (1, 2), {'x': 3}
callees = {'f': f, 'lambda': lambda *a, **k: (a, k), 'method': C().m, 'static': C.s,
           'max': max, 'print': print}
for name, fn in callees.items():
    for args in (t, [1, 2], (i for i in t), (), 5, None):
        for kwargs in ({}, kw):
            try:
                print(name, fn(*args, **kwargs))
            except TypeError as e:
                print(name, 'TypeError:', e)
for call in (lambda: [].append(*t), lambda: [].append(*(1,)), lambda: '{}-{}'.format(*t, **kw),
             lambda: L().append(*(1,)), lambda: C().m(*t, **kw), lambda: C().m(*t, *t),
             lambda: f(*t, x=1, **kw), lambda: f(*t, **{1: 2}), lambda: dict(*((('a', 1),),)),
             lambda: f(*t) is t, lambda: f(*()), lambda: (1, 2).count(*t[:1]),
             lambda: functools.partial(f, 0, y=1)(*t, **kw), lambda: f(*t, **kw, x=1),
             lambda: f(**kw, **kw), lambda: f(**dict.fromkeys('abcdefghijklmnopqrst'), t=1),
             lambda: f(**dict.fromkeys('abcdefghijklmnopqrst'), **{'z': 0, 'q': 1})):
    try:
        print(call())
    except TypeError as e:
        print('TypeError:', e)
"""
    ours = quorvane.Interpreter().execute(code)
    assert ours.error is None, ours.error
    host = cpython_stdout(code)
    assert ours.stdout.splitlines() == host.splitlines()


def test_partials_merge_their_keywords_with_the_call_as_cpython():
    # A call's keyword replaces the partial's of its name; few keywords are gathered in place,
    # many in a vector, for functions, builtins, classes and partials of partials alike.
    code = """
import functools
def f(*a, **k):
    return a, sorted(k.items())
class P:
    def __init__(self, x, y=0, **k):
        self.v = (x, y, sorted(k))
many = {c: i for i, c in enumerate('abcdefghij')}
calls = [
    lambda: functools.partial(f, 1, x=1)(2, x=2, y=3),
    lambda: functools.partial(f, **many)(a=-1, z=0),
    lambda: functools.partial(f, x=1)(**many),
    lambda: functools.partial(functools.partial(f, 0, k=1), k=2)(k=3),
    lambda: functools.partial(int, base=2)('101'),
    lambda: functools.partial(int, base=2)('101', base=8),
    lambda: functools.partial(P, y=5)(1, z=2).v,
    lambda: functools.partial(P, y=5)(),
    lambda: functools.partial(sorted, key=len)(['ccc', 'a', 'bb'], reverse=True),
    lambda: functools.partial(max, key=abs)(-3, 2, key=lambda v: -v),
]
for call in calls:
    try:
        print(call())
    except TypeError as e:
        print('TypeError:', e)
"""
    ours = quorvane.Interpreter().execute(code)
    assert ours.error is None, ours.error
    host = cpython_stdout(code)
    assert ours.stdout == host


NATIVE_SIGNATURES = ["", "a", "a, b", "a, b=2", "a, b=2, c=3", "a, /, b=2", "*a", "a, *, k=1"]
NATIVE_CALLERS = [
    "list(map({f}, [1, 2]))", "list(map({f}, [1, 2], [3, 4]))", "list(filter({f}, [0, 1]))",
    "sorted([2, 1], key={f})", "min([2, 1], key={f})", "functools.reduce({f}, [1, 2, 3])",
    "functools.partial({f}, 1)()", "functools.partial({f}, 1)(2)",
]


def test_native_callers_bind_every_plain_shape_as_cpython():
    # A builtin that calls a user function copies its arguments into the function's frame
    # when they fill its positional parameters (the defaults the rest); the others take the
    # general binding, with its messages. The bodies read their slots, make locals of their
    # own and read one before it is bound.
    lines = ["import functools",
             "def show(call):\n    try:\n        print(call())\n"
             "    except (TypeError, UnboundLocalError) as e:\n"
             "        print(type(e).__name__, e)"]
    for n, sig in enumerate(NATIVE_SIGNATURES):
        names = [p.split("=")[0].strip(" *") for p in sig.split(",")]
        bound = "".join(name + ", " for name in names if name not in ("", "/"))
        lines.append(f"def f{n}({sig}):\n    t = ({bound})\n    u = t\n    return u")
        lines.append(f"l{n} = lambda {sig}: ({bound})")
        lines.append(f"def u{n}({sig}):\n    if len(({bound})) > 1:\n        v = 1\n    return v")
        for caller in NATIVE_CALLERS:
            for callee in (f"f{n}", f"l{n}", f"u{n}"):
                lines.append(f"show(lambda: {caller.format(f=callee)})")
    code = "\n".join(lines)
    ours = quorvane.Interpreter().execute(code)
    assert ours.error is None, ours.error
    host = cpython_stdout(code)
    assert ours.stdout.splitlines() == host.splitlines()
