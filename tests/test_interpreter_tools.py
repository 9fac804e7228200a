"""Host tools called by sandboxed code through `Interpreter.execute`."""

import asyncio
import re
import threading
import time

import pytest

import quorvane

from test_interpreter_execute import ALREADY_RUNNING


def run(code, tools=None, config=None, **call_tools):
    interp = quorvane.Interpreter(tools=tools, config=config)
    return interp, interp.execute(code, tools=call_tools or None)


def test_sync_tool_gets_positional_and_keyword_arguments():
    seen = []

    def tool(**kwargs):
        seen.append(kwargs)
        return {"sum": kwargs["arg0"] + kwargs["arg1"], "tag": kwargs.get("x")}

    interp, result = run("r = tool(1, 2, x='k')\nprint(r['sum'], r['tag'])", {"tool": tool})
    assert result.error is None, result.error
    assert result.stdout == "3 k\n"
    assert seen == [{"arg0": 1, "arg1": 2, "x": "k"}]
    # A keyword named like a positional slot replaces it.
    interp.execute("tool(1, 2, arg0=5)")
    assert seen[-1] == {"arg0": 5, "arg1": 2}


def test_failing_tool_is_a_tool_error_naming_the_tool():
    def broken(**kwargs):
        raise KeyError("nope")

    _, result = run("print('a')\nbroken()\nprint('b')", {"broken": broken})
    assert result.stdout == "a\n"
    assert isinstance(result.error, quorvane.ToolError)
    assert result.error.tool_name == "broken"
    assert "KeyError" in str(result.error)


def test_static_builtin_names_are_never_dispatched_and_call_tools_shadow():
    calls = []
    tools = {"print": lambda **k: calls.append("print"), "pick": lambda **k: "interp"}
    interp = quorvane.Interpreter(tools=tools)
    result = interp.execute("print(pick())", tools={"pick": lambda **k: "call"})
    assert (result.stdout, calls) == ("call\n", [])
    assert interp.execute("print(pick())").stdout == "interp\n"
    # A variable of the name wins where the name is read, the tool where it is called.
    assert interp.execute("print(pick, pick())", {"pick": 1}).stdout == "1 interp\n"
    fresh = quorvane.Interpreter(tools=tools)
    assert fresh.execute("f = pick\nprint(f, f())").stdout == "<tool pick> interp\n"


def test_coroutine_tool_under_execute():
    async def fetch(**kwargs):
        await asyncio.sleep(0.01)
        return kwargs["arg0"] * 2

    _, result = run("print(fetch(21))", {"fetch": fetch})
    assert result.error is None, result.error
    assert result.stdout == "42\n"


@pytest.mark.parametrize("limit, overlapping", [(10, True), (1, False)])
def test_parallel_tools_overlap_unless_serialised(limit, overlapping):
    spans = []
    lock = threading.Lock()

    def slow(**kwargs):
        start = time.monotonic()
        time.sleep(0.15)
        with lock:
            spans.append((start, time.monotonic()))
        return kwargs["arg0"]

    code = "a = slow(1)\nb = slow(2)\nc = slow(3)\nprint(a + b + c, a < b, not c)"
    config = quorvane.Config(max_concurrent_tools=limit)
    tools = {"slow": quorvane.Tool(slow, parallelizable=True)}
    _, result = run(code, tools, config)
    assert result.error is None, result.error
    assert result.stdout == "6 True False\n"
    spans.sort()
    overlaps = any(later[0] < earlier[1] for earlier, later in zip(spans, spans[1:]))
    assert overlaps is overlapping


def test_failing_parallel_tool_fails_where_its_result_is_used():
    def broken(**kwargs):
        raise ValueError("late")

    tools = {"broken": quorvane.Tool(broken, parallelizable=True)}
    _, result = run("x = broken()\nprint('still here')\nprint(x)", tools)
    assert result.stdout == "still here\n"
    assert isinstance(result.error, quorvane.ToolError)
    assert result.error.tool_name == "broken"


def test_pending_results_are_charged_what_they_hold():
    # Each pending call keeps its task, its prepared host arguments and its place in the queue
    # (hundreds of bytes): a program of many of them meets the memory limit while the process
    # stays near it.
    release = threading.Event()

    def held(**kwargs):
        release.wait(5)
        return 0

    config = quorvane.Config(max_memory_bytes=16 * 2**20)
    interp = quorvane.Interpreter(config=config,
                                  tools={"held": quorvane.Tool(held, parallelizable=True)})
    result = interp.execute("xs = [held() for _ in range(10**6)]")
    release.set()
    assert isinstance(result.error, quorvane.LimitExceededError), result.error
    assert interp.accounted_bytes() < 16 * 2**20
    assert len(interp.execute("print(6 * 7)").stdout) == 3


def test_a_host_dict_past_the_memory_limit_is_refused_before_it_is_read():
    # Its entries alone would pass the limit: the refusal comes before a snapshot of its items
    # as large as the dict is made on the host.
    big = dict.fromkeys(range(2 * 10**6), 0)
    interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=16 * 2**20),
                                  tools={"big": lambda: big})
    error = interp.execute("x = big()").error
    assert isinstance(error, quorvane.LimitExceededError), error
    # The usage refused is the whole dict's, not the limit's worth read item by item.
    used = int(re.search(r"memory usage \((\d+) bytes\)", error.message).group(1))
    assert used > 2 * 10**6 * 16
    assert interp.execute("print(6 * 7)").stdout == "42\n"


def test_running_flag_refuses_from_inside_a_tool():
    interp = quorvane.Interpreter()
    seen = []

    def reenter():
        for call in (lambda: interp.execute("1"), interp.state_keys,
                     lambda: interp.get_variable("x"), interp.accounted_bytes):
            with pytest.raises(RuntimeError) as raised:
                call()
            seen.append(str(raised.value))
        return 7

    result = interp.execute("x = reenter()", tools={"reenter": reenter})
    assert result.error is None, result.error
    assert seen == [ALREADY_RUNNING] * 4
    assert interp.get_variable("x") == 7


def test_running_flag_refuses_from_another_thread():
    interp = quorvane.Interpreter()
    entered, release = threading.Event(), threading.Event()
    outcome = []

    def wait():
        entered.set()
        release.wait(10)
        return 1

    def other():
        entered.wait(10)
        try:
            interp.execute("1")
        except RuntimeError as e:
            outcome.append(str(e))
        release.set()

    thread = threading.Thread(target=other)
    thread.start()
    result = interp.execute("y = wait()", tools={"wait": wait})
    thread.join()
    assert outcome == [ALREADY_RUNNING]
    assert result.error is None
    assert interp.get_variable("y") == 1


def test_tool_past_the_runs_time_budget_times_out():
    def slow(**kwargs):
        time.sleep(0.3)
        return 1

    config = quorvane.Config(max_execution_time=0.1)
    interp, result = run("slow()", {"slow": slow}, config)
    assert isinstance(result.error, quorvane.ToolError)
    assert result.error.tool_name == "slow"
    # The budget is what is left of the run's time when the call starts.
    assert re.search(r"tool timed out after [\d.]+ms \(max_execution_time budget\)",
                     str(result.error))
    # The budget restarts with every run.
    assert interp.execute("print('next')").stdout == "next\n"


@pytest.mark.parametrize(
    "tools, message",
    [
        ({"eval": len}, "tool name 'eval' is a dangerous builtin and cannot be registered"),
        ({"x": 42}, "tool 'x' must be a callable or a Tool, not int"),
        ({1: len}, "tool names must be strings"),
    ],
)
def test_bad_call_tools_are_refused_and_release_the_flag(tools, message):
    interp = quorvane.Interpreter()
    with pytest.raises(ValueError) as raised:
        interp.execute("1", tools=tools)
    assert str(raised.value) == message
    assert interp.state_keys() == []


def test_a_tool_may_run_another_interpreter():
    inner = quorvane.Interpreter()

    def nested(**kwargs):
        return inner.execute("print(6 * 7)").stdout

    _, result = run("print(nested().strip())", {"nested": nested})
    assert result.error is None, result.error
    assert result.stdout == "42\n"


def test_pending_results_are_waited_for_wherever_their_value_is_used():
    def pair(**kwargs):
        return [kwargs["arg0"], "ab"]

    tools = {"pair": quorvane.Tool(pair, parallelizable=True)}
    code = (
        "p = pair(1)\n"
        "for x in pair(4):\n    print(x)\n"
        "print(f'{pair(2)}', pair(3)[1].upper(), -pair(5)[0])\n"
        "print(len(pair(6)), pair(7) == [7, 'ab'], 'yes' if pair(8) else 'no')\n"
        "def walk(items):\n"
        "    for i, x in enumerate(items):\n        print(i, x[0])\n"
        "    for x, y in zip(items, pair(11)):\n        print(x[1], y)\n"
        "walk([pair(9), pair(10)])\n"
        "for i, x in enumerate([pair(12)]):\n    print(i, x[0])\n"
    )
    interp, result = run(code, tools)
    assert result.error is None, result.error
    assert result.stdout == ("4\nab\n[2, 'ab'] AB -5\n2 True yes\n"
                             "0 9\n1 10\nab 11\nab ab\n0 12\n")
    # A pending result left in a variable is waited for when the host reads it.
    assert interp.get_variable("p") == [1, "ab"]


def test_pending_results_pass_through_functions_unresolved_until_used():
    calls = []

    def slow(**kwargs):
        calls.append(kwargs["arg0"])
        return kwargs["arg0"]

    def broken(**kwargs):
        raise ValueError("never looked at")

    tools = {"slow": quorvane.Tool(slow, parallelizable=True),
             "broken": quorvane.Tool(broken, parallelizable=True)}
    code = (
        "def use(v, w=None):\n    return v + 1\n"
        "def ignore(v, *rest, **named):\n    return 'ignored'\n"
        "def keep(v):\n    return [v]\n"
        "r = slow(3)\n"
        "print(use(r), use(r), use(v=slow(4)), use(*[slow(5)]))\n"
        "print(ignore(broken(), broken(), k=broken()))\n"
        "kept = keep(slow(6))\n"
        "print(kept[0] * 2, (lambda m: m['k'] - 1)({'k': slow(7)}))\n"
        "print(ignore(broken()) if keep(broken()) else 'no')\n"
    )
    _, result = run(code, tools)
    assert result.error is None, result.error
    assert result.stdout == "4 4 5 6\nignored\n12 6\nignored\n"
    assert sorted(calls) == [3, 4, 5, 6, 7]

    _, result = run("def use(v):\n    return v * 2\nx = broken()\nprint('bound')\nuse(x)", tools)
    assert result.stdout == "bound\n"
    assert isinstance(result.error, quorvane.ToolError)
    assert result.error.tool_name == "broken"


def test_a_function_may_not_take_the_name_of_a_tool_of_the_run():
    code = "def fetch():\n    return 'mine'\nprint(fetch())"
    _, result = run(code, {"fetch": lambda **kwargs: "tool"})
    assert isinstance(result.error, quorvane.SecurityError)
    assert str(result.error) == "SecurityError: 'fetch' is not allowed to be overridden (at line 1)"
    _, result = run(code, None, fetch=lambda **kwargs: "tool")
    assert isinstance(result.error, quorvane.SecurityError)
    # Without that tool the definition is ordinary.
    _, result = run(code, {"other": lambda **kwargs: "tool"})
    assert (result.error, result.stdout) == (None, "mine\n")


def test_pending_results_inside_containers_are_waited_for_when_printed_compared_or_hashed():
    def double(**kwargs):
        return kwargs["arg0"] * 2

    tools = {"double": quorvane.Tool(double, parallelizable=True)}
    code = (
        "xs = [double(1), {'k': double(3)}, (double(4),), {double(5)}]\n"
        "print(xs, repr([double(6)]), f'{[double(7)]}', '%s' % [double(1)])\n"
        "print([double(8)] == [16], sorted([double(3), double(1)]), {double(1): 'x'}[2])\n"
        "import json\n"
        "print(json.dumps({'v': double(2)}), double(9) in {18}, max([double(1), double(5)]))\n"
        "print(list(map(abs, [double(-1)])), list(map(pow, [double(1)], (double(1),))),"
        " list(filter(bool, (double(0), double(2)))))\n"
    )
    _, result = run(code, tools)
    assert result.error is None, result.error
    assert result.stdout == (
        "[2, {'k': 6}, (8,), {10}] [12] [14] [2]\n"
        "True [2, 6] x\n"
        '{"v": 4} True 10\n'
        "[2] [4] [4]\n"
    )


def test_a_sync_tool_past_the_budget_releases_the_run_when_the_budget_ends():
    release = threading.Event()

    def stuck(**kwargs):
        release.wait(10)
        return 1

    interp = quorvane.Interpreter(tools={"stuck": stuck},
                                  config=quorvane.Config(max_execution_time=0.3))
    started = time.monotonic()
    result = interp.execute("x = stuck()")
    elapsed = time.monotonic() - started
    release.set()
    assert isinstance(result.error, quorvane.ToolError) and result.error.tool_name == "stuck"
    assert "tool timed out after" in str(result.error)
    assert elapsed < 2
    # The late answer is dropped; the interpreter goes on.
    assert interp.execute("print('next')").stdout == "next\n"
