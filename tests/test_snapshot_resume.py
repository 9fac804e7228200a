"""States resumed from a blob again and again: each step runs in a fresh Interpreter that imports
the previous step's blob, and must print what one uninterrupted Interpreter prints. Also what
the blob keeps besides the variables (the modules' state), pending tool results held in
containers, and crafted records the import must refuse."""

import asyncio
import json
import struct
import threading

import pytest

from quorvane import Interpreter, SandboxRuntimeError, Tool, ToolError


def frame(doc):
    return struct.pack("<I", 16) + json.dumps(doc, separators=(",", ":")).encode()


def body(blob):
    return json.loads(blob[4:])


def resumed(steps, tools=None):
    """The outputs of the steps, each run in a fresh interpreter from the last blob."""
    blob, outputs = None, []
    for code in steps:
        interp = Interpreter(tools=tools)
        if blob is not None:
            interp.import_state(blob)
        result = interp.execute(code)
        assert result.error is None, result.error
        outputs.append(result.stdout)
        blob = interp.export_state()
    return outputs


def uninterrupted(steps, tools=None):
    interp = Interpreter(tools=tools)
    outputs = []
    for code in steps:
        result = interp.execute(code)
        assert result.error is None, result.error
        outputs.append(result.stdout)
    return outputs


FACTORY = "def mk(k):\n    def f(x):\n        return x * k\n    return f\n"
DEFAULTS = "def mk(k):\n    def f(x, y=[1], *, z=k):\n        return x * k, y, z\n    return f\n"
WRAPS = ("import functools\ndef deco(f):\n    @functools.wraps(f)\n    def w(*a):\n"
         "        return ('w', f(*a))\n    return w\n")
LAMBDAS = "def mk(k):\n    return lambda x: (lambda y: x + y + k)\n"


@pytest.mark.parametrize("steps", [
    # Functions a restored function makes carry their own source on.
    [FACTORY, "g = mk(2)", "print(g(3))", "h = g\nprint(h(4), g.__qualname__)"],
    [DEFAULTS, "g = mk(2)", "print(g(3), g(1, [2], z=0))"],
    [WRAPS, "@deco\ndef h(x):\n    '''doc'''\n    return x\n", "print(h(3), h.__name__, h.__doc__)"],
    [LAMBDAS, "g = mk(1)(2)", "print(g(3))"],
    # A factory made from a restored factory, three levels down.
    ["def outer(a):\n    def mid(b):\n        def inner(c):\n            return a + b + c\n"
     "        return inner\n    return mid\n", "m = outer(1)", "i = m(2)", "print(i(3))"],
    # Decorators applied by restored functions, and the caches they keep.
    ["import functools\ndef memo(f):\n    return functools.lru_cache(maxsize=8)(f)\n",
     "@memo\ndef sq(n):\n    return n * n\nsq(3)", "print(sq(3), sq.cache_info())"],
    ["import contextlib\ndef mkcm(tag):\n    @contextlib.contextmanager\n    def cm():\n"
     "        yield tag\n    return cm\n", "c = mkcm('t')", "with c() as v:\n    print(v)"],
    # Attributes keep the order they were set in.
    ["class O:\n    pass\no = O()\no.b = 1\no.a = 2\ndef f():\n    pass\nf.z = 1\nf.y = 2",
     "o.c = 3\nprint(vars(o), list(vars(f)))", "print(list(vars(o)))"],
])
def test_resumed_steps_print_as_one_interpreter(steps):
    assert resumed(steps) == uninterrupted(steps)


@pytest.mark.parametrize("steps", [
    ["import random\nrandom.seed(5)\nrandom.random()", "import random\nprint(random.random())",
     "import random\nprint(random.gauss(0, 1))", "import random\nprint(random.gauss(0, 1))"],
    ["import random\nprint(random.randrange(100))", "import random\nprint(random.random())"],
    ["import decimal\ndecimal.getcontext().prec = 5\nctx = decimal.getcontext()",
     "import decimal\nprint(decimal.getcontext().prec, decimal.Decimal(1) / 7)",
     "import decimal\nctx.rounding = decimal.ROUND_DOWN\nprint(decimal.Decimal(2) / 3)",
     "import decimal\nprint(ctx is decimal.getcontext(), decimal.getcontext().flags[decimal.Inexact])"],
    ["import decimal\ndecimal.setcontext(decimal.Context(prec=3, traps=[]))",
     "import decimal\nprint(decimal.Decimal(1) / 0, decimal.getcontext().prec)"],
    ["import calendar\ncalendar.setfirstweekday(calendar.SUNDAY)",
     "import calendar\nprint(calendar.firstweekday())\nprint(calendar.month(2024, 2))"],
])
def test_module_state_survives_resumes(steps):
    assert resumed(steps) == uninterrupted(steps)


def test_module_state_is_written_only_when_changed_and_old_blobs_leave_it():
    fresh = Interpreter()
    fresh.execute("import random, decimal, calendar")
    assert list(body(fresh.export_state())) == ["variables", "classes"]
    # A blob without the record (as every earlier blob is) leaves the importer's state alone.
    target = Interpreter()
    target.execute("import decimal\ndecimal.getcontext().prec = 7")
    target.import_state(frame({"variables": {}}))
    assert target.execute("import decimal\nprint(decimal.getcontext().prec)").stdout == "7\n"


@pytest.mark.parametrize("modules, detail", [
    ({"random": [1, 2, 3]}, "random"),
    ({"random": [0] * 624 + [625]}, "random"),
    ({"random": [0] * 624 + [-1]}, ""),
    ({"decimal_context": {"Int": 1}}, "decimal_context"),
    ({"decimal_precision": 0}, "decimal_precision"),
    ({"decimal_flags": "x"}, ""),
    ({"random": 2}, ""),
    ([1], ""),
])
def test_crafted_module_records_are_refused_and_change_nothing(modules, detail):
    target = Interpreter()
    target.execute("keep = 1")
    blob = frame({"variables": {}, "modules": modules})
    with pytest.raises(SandboxRuntimeError) as info:
        target.import_state(blob)
    assert str(info.value).startswith("RuntimeError: failed to deserialize state: ")
    assert detail in str(info.value)
    assert target.get_variable("keep") == 1


def pair_tool():
    return {"p": Tool(lambda a, b: a * 10 + b, parallelizable=True)}


def test_pending_results_in_containers_resolve_on_export_and_on_get_variable():
    code = ("c = [p(a=1, b=k) for k in range(3)]\nd = {'x': p(a=2, b=0)}\n"
            "class K:\n    r = p(a=3, b=0)\nboth = [c[0], c[0]]")
    interp = Interpreter(tools=pair_tool())
    assert interp.execute(code).error is None
    assert interp.get_variable("c") == [10, 11, 12]
    assert interp.get_variable("d") == {"x": 20}
    target = Interpreter()
    target.import_state(interp.export_state())
    assert target.execute("print(c, d, K.r, both)").stdout == "[10, 11, 12] {'x': 20} 30 [10, 10]\n"
    # Resolved or not beforehand, the export writes the same.
    assert interp.execute("print(c)").stdout == "[10, 11, 12]\n"
    assert body(interp.export_state()) == body(target.export_state())


def test_a_failed_pending_result_refuses_the_export_and_raises_from_get_variable():
    def broken(**kwargs):
        raise ValueError("down")

    interp = Interpreter(tools={"b": Tool(broken, parallelizable=True)})
    assert interp.execute("xs = [b()]").error is None
    with pytest.raises(SandboxRuntimeError) as info:
        interp.export_state()
    assert "variable 'xs'" in str(info.value) and "tool 'b' failed" in str(info.value)
    with pytest.raises(ToolError):
        interp.get_variable("xs")


def test_export_waits_for_a_pending_result_whose_tool_is_still_running():
    release = threading.Event()

    def slow(**kwargs):
        release.wait(5)
        return "late"

    interp = Interpreter(tools={"s": Tool(slow, parallelizable=True)})
    assert interp.execute("box = {'v': s()}").error is None
    threading.Timer(0.05, release.set).start()
    target = Interpreter()
    target.import_state(interp.export_state())
    assert target.get_variable("box") == {"v": "late"}


def test_on_the_thread_of_the_event_loop_an_unended_call_is_refused_not_waited_for():
    gate = asyncio.Event()

    async def slow(**kwargs):
        await gate.wait()
        return 5

    async def main():
        interp = Interpreter(tools={"s": Tool(slow, parallelizable=True)})
        assert (await interp.execute_async("xs = [s()]")).error is None
        # The call needs this thread's loop, and ends only once the gate opens.
        with pytest.raises(SandboxRuntimeError, match="variable 'xs'.*has not ended"):
            interp.export_state()
        with pytest.raises(ToolError, match="has not ended"):
            interp.get_variable("xs")
        gate.set()
        for _ in range(500):
            await asyncio.sleep(0.01)
            try:
                return interp.export_state()
            except SandboxRuntimeError:
                pass
        raise AssertionError("the call never ended")

    target = Interpreter()
    target.import_state(asyncio.run(main()))
    assert target.get_variable("xs") == [5]


NAMED = """
import collections
Pt = collections.namedtuple('Pt', 'x y')
p = Pt(1, 2)
"""


def crafted(code, edit):
    source = Interpreter()
    assert source.execute(code).error is None
    doc = body(source.export_state())
    edit(doc)
    return frame(doc)


@pytest.mark.parametrize("edit", [
    lambda d: d["classes"]["Pt"].pop("dataclass_fields"),
    lambda d: d["classes"]["Pt"].__setitem__("dataclass_fields", None),
])
def test_a_named_tuple_class_record_without_fields_is_refused(edit):
    target = Interpreter()
    target.execute("keep = 1")
    with pytest.raises(SandboxRuntimeError) as info:
        target.import_state(crafted(NAMED, edit))
    assert "failed to deserialize state: named-tuple class 'Pt' has no fields" in str(info.value)
    assert target.get_variable("keep") == 1
