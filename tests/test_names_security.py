"""Names and attributes the sandbox refuses, on every road that reads or writes them."""

import pytest

import quorvane

BLOCKED = ["__mro__", "__code__", "__dict__", "__spec__", "__loader__", "__class__", "__bases__",
           "__globals__", "__closure__", "__builtins__", "__subclasses__"]

PREFIX = "def f():\n    pass\nclass C:\n    pass\nc = C()\nc.y = C()\nxs = [1]\nbox = [c]\n"

READS = ["f.{}", "C.{}", "c.{}", "(1).{}", "xs.{}", "box[0].{}", "box[0].y.{}", "c.{} += 1",
         "getattr(c, '{}')", "object.__getattribute__(c, '{}')"]
WRITES = [
    "f.{} = 1", "C.{} = 1", "c.{} = 1", "box[0].{} = 1", "(lambda: c)().{} = 1",
    "del c.{}", "del C.{}", "del f.{}", "c.x, c.{} = 1, 2", "for c.{} in [1]: pass",
    "setattr(c, '{}', 1)", "object.__setattr__(c, '{}', 1)", "object.__delattr__(c, '{}')",
]


# `__class__` may be read (it is the value's type) but never written.
@pytest.mark.parametrize(
    "road, name",
    [(road, name) for road in READS for name in BLOCKED if name != "__class__"]
    + [(road, name) for road in WRITES for name in BLOCKED],
)
def test_blocked_attributes_are_refused_on_every_road(road, name):
    result = quorvane.Interpreter().execute(PREFIX + road.format(name))
    assert isinstance(result.error, quorvane.SecurityError), (road, result.error)
    assert result.error.message == (
        f"SecurityError: access to '{name}' is not permitted for security reasons (at line 9)")


@pytest.mark.parametrize(
    "code",
    ["list = [1]", "for sum in [1]:\n    pass", "a, (b, map) = 1, (2, 3)", "print = 1",
     "def f():\n    dict = {}\nf()", "x: type = 1\nobject = x"],
)
def test_builtins_standing_for_tools_cannot_be_bound(code):
    error = quorvane.Interpreter().execute(code).error
    assert isinstance(error, quorvane.SecurityError)
    assert "doing this would erase the existing tool" in error.message


def test_names_that_only_look_protected_bind():
    result = quorvane.Interpreter().execute(
        "ascii = 1\nnext = 2\nfor ord_ in [3]:\n    pass\nprint([sum for sum in range(2)], ascii + next)")
    assert result.error is None, result.error
    assert result.stdout == "[0, 1] 3\n"


def test_a_tool_name_cannot_be_rebound():
    interp = quorvane.Interpreter(tools={"lookup": lambda **kw: 1})
    error = interp.execute("lookup = 5").error
    assert isinstance(error, quorvane.SecurityError)
    assert error.message == ("SecurityError: cannot assign to name 'lookup': doing this would "
                             "erase the existing tool (at line 1)")
    assert interp.execute("other = lookup()\nprint(other)").stdout == "1\n"


def test_library_code_binds_its_own_names_whatever_the_tools_are_named():
    # string.Template.substitute binds a local `mapping`, textwrap's functions `lines` and
    # `text`: the script's tools of those names stay, and so do its protected builtins.
    tools = {name: (lambda **kw: 1) for name in ("mapping", "lines", "text", "indent")}
    interp = quorvane.Interpreter(tools=tools)
    result = interp.execute(
        "import string, textwrap\nprint(string.Template('$a').substitute(a=1))\n"
        "print(string.Template('$a').substitute({'a': 2}))\n"
        "print(textwrap.fill('a b c', width=3), textwrap.dedent('  x'))\nprint(mapping())")
    assert result.error is None, result.error
    assert result.stdout == "1\n2\na b\nc x\n1\n"


def test_class_attribute_reads_give_the_type():
    result = quorvane.Interpreter().execute(
        "class C:\n    pass\nprint((1).__class__, C().__class__ is C, [].__class__('ab'))")
    assert result.error is None, result.error
    assert result.stdout == "<class 'int'> True ['a', 'b']\n"


def test_dangerous_names_have_their_own_refusal():
    error = quorvane.Interpreter().execute("sys = 1").error
    assert isinstance(error, quorvane.SecurityError)
    assert error.message == "SecurityError: cannot assign to dangerous name 'sys' (at line 1)"


# A class body binds methods and attributes named as a refused builtin (the conformance case
# classes/methods_named_as_refused_builtins); the name read as a value, a store declared global
# and the definitions outside class bodies stay refused.
STILL_REFUSED = [
    ("class A:\n    x = open", "access to 'open' is not allowed"),
    ("class A:\n    def open(self):\n        return open\nA().open()",
     "access to 'open' is not allowed"),
    ("class A:\n    dir = 1\n    y = dir", "access to 'dir' is not allowed"),
    ("class A:\n    global open\n    open = 1", "cannot assign to dangerous name 'open'"),
    ("class A:\n    global eval\n    def eval(self):\n        pass",
     "function name 'eval' is a dangerous builtin and not allowed"),
    ("def open():\n    pass", "function name 'open' is a dangerous builtin and not allowed"),
    ("def f():\n    def dir():\n        pass\nf()",
     "function name 'dir' is a dangerous builtin and not allowed"),
    ("def f():\n    exec = 1\nf()", "cannot assign to dangerous name 'exec'"),
    ("class A:\n    import os", "No module named 'os'"),
]


@pytest.mark.parametrize("code, message", STILL_REFUSED)
def test_refused_builtins_stay_refused_outside_a_class_bodys_own_bindings(code, message):
    error = quorvane.Interpreter().execute(code).error
    assert error is not None and message in error.message


def test_methods_named_as_refused_builtins_survive_a_snapshot():
    source = "class Door:\n    def open(self):\n        return 'opened'\nd = Door()"
    interp = quorvane.Interpreter()
    interp.execute(source).check()
    fresh = quorvane.Interpreter()
    fresh.import_state(interp.export_state())
    assert fresh.execute("print(d.open(), Door().open())").stdout == "opened opened\n"


# Stores of a tool's name in loops and comprehensions, at module level and in functions, with
# other names stored around them: each is refused where it is reached; a comprehension's own
# target may shadow the tool.
TOOL_NAME_STORES = [
    ("for i in range(20):\n    n = i\n    lookup = i", 3),
    ("def f():\n    for i in range(20):\n        n = i\n        lookup = i\nf()", 4),
    ("for i in range(20):\n    a, lookup = i, i", 2),
    ("def f():\n    for i in range(20):\n        a, lookup = (i, i)\nf()", 3),
    ("for lookup, v in enumerate(range(20)):\n    pass", 1),
    ("def f():\n    for i, lookup in zip(range(3), range(3)):\n        pass\nf()", 2),
    ("for i in range(20):\n    (a, (b, lookup)) = (1, (2, 3))", 2),
    ("for i in range(20):\n    x = lookup = i", 2),
    ("import contextlib\nfor i in range(20):\n    with contextlib.nullcontext(1) as lookup:\n"
     "        pass", 3),
    ("def f():\n    return [v for v in range(3) for lookup in [(v, v)]]\nx = f()\nlookup = x", 4),
]


@pytest.mark.parametrize("code, line", TOOL_NAME_STORES)
def test_stores_of_a_tool_name_are_refused_wherever_they_run(code, line):
    interp = quorvane.Interpreter(tools={"lookup": lambda **kw: 1})
    error = interp.execute(code).error
    assert isinstance(error, quorvane.SecurityError), (code, error)
    assert error.message == ("SecurityError: cannot assign to name 'lookup': doing this would "
                             f"erase the existing tool (at line {line})")


def test_calls_of_a_tool_in_loops_reach_it_and_other_names_run_as_without_tools():
    interp = quorvane.Interpreter(tools={"lookup": lambda **kw: kw["x"] * 2})
    result = interp.execute(
        "total = 0\nitems = []\nfor i in range(20):\n    total += lookup(x=i)\n    items.append(i)\n"
        "def f(n):\n    s = ''\n    for i in range(n):\n        s += str(lookup(x=i))\n"
        "        s = s + '.'\n    return s\n"
        "print(total, len(items), f(3), [lookup(x=i) for i in range(3)], "
        "sum(lookup(x=v) for v in range(4)))")
    assert result.error is None, result.error
    assert result.stdout == "380 20 0.2.4. [0, 2, 4] 12\n"


def test_a_function_kept_across_runs_checks_its_stores_against_each_runs_tools():
    interp = quorvane.Interpreter()
    define = interp.execute(
        "def f():\n    for i in range(20):\n        a, b = i, i\n        c = b\n    return a + c")
    assert define.error is None, define.error
    outcomes = []
    for tools in [None, {"c": lambda **kw: 1}, {"d": lambda **kw: 1}, {"b": lambda **kw: 1}, None]:
        result = interp.execute("print(f())", tools=tools)
        outcomes.append(result.stdout if result.error is None else result.error.message)
    refusal = "SecurityError: cannot assign to name '{}': doing this would erase the existing tool"
    assert outcomes == ["38\n", refusal.format("c") + " (at line 4)", "38\n",
                        refusal.format("b") + " (at line 3)", "38\n"]
