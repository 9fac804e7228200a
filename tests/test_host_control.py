"""The host keeps control of a run: KeyboardInterrupt and SystemExit raised by a tool, and
Ctrl-C during a blocking `execute`, end the run and reach the host as they are, past every
handler of the sandbox; the threads runs and timed-out tools hold stay bounded."""

import asyncio
import json

import pytest

import quorvane
from isolated import run_host_program

# A run that only its time limit would otherwise end: the host's exception must end it first.
ENDLESS = {"max_execution_time": 30, "max_operations": 10**13}
# One that nothing but the host ends: sync tools run in place on the run's thread.
UNTIMED = {"max_operations": 10**13}


def sync_raiser(exception):
    def tool():
        raise exception
    return tool


def async_raiser(exception):
    async def tool():
        await asyncio.sleep(0)
        raise exception
    return tool


SHAPES = [
    ("sync", lambda e: sync_raiser(e)),
    ("async", lambda e: async_raiser(e)),
    ("parallel sync", lambda e: quorvane.Tool(sync_raiser(e), parallelizable=True)),
    ("parallel async", lambda e: quorvane.Tool(async_raiser(e), parallelizable=True)),
]
EXCEPTIONS = [KeyboardInterrupt("stop"), SystemExit(3)]
# Every sandbox handler that could catch the tool's failure reports itself through `seen`.
CALLER = """
n = 1
try:
    x = t()
    print(x + 1)
except BaseException as e:
    seen(repr(e))
seen('went on')
"""


@pytest.mark.parametrize("shape, make", SHAPES, ids=[s[0] for s in SHAPES])
@pytest.mark.parametrize("exception", EXCEPTIONS, ids=lambda e: type(e).__name__)
def test_host_exception_from_a_tool_ends_the_run_and_reaches_the_host(shape, make, exception):
    seen = []
    # A coroutine tool that raised one once left the run waiting forever without a time limit:
    # that case runs in a process of its own below.
    configs = [{"max_execution_time": 30}] if "async" in shape else [{}, {"max_execution_time": 30}]
    for config in configs:
        interp = quorvane.Interpreter(tools={"t": make(exception), "seen": seen.append},
                                      config=quorvane.Config(**config))
        with pytest.raises(type(exception)) as raised:
            interp.execute(CALLER)
        assert raised.value is exception
        assert seen == []
        assert interp.get_variable("n") == 1
        assert interp.execute("print(6 * 7)").stdout == "42\n"


@pytest.mark.parametrize("shape, make", SHAPES, ids=[s[0] for s in SHAPES])
def test_host_exception_from_a_tool_is_raised_by_the_awaitable(shape, make):
    seen = []
    exception = KeyboardInterrupt("stop")
    interp = quorvane.Interpreter(tools={"t": make(exception), "seen": seen.append})

    async def main():
        with pytest.raises(KeyboardInterrupt) as raised:
            await interp.execute_async(CALLER)
        assert raised.value is exception
        return await interp.execute_async("print(6 * 7)")

    assert asyncio.run(main()).stdout == "42\n"
    assert seen == []


UNTIMED_ASYNC_TOOL = """
import asyncio, json, quorvane
async def stop():
    raise KeyboardInterrupt
interp = quorvane.Interpreter(tools={"stop": stop})
try:
    interp.execute("stop()")
    outcome = "returned"
except KeyboardInterrupt:
    outcome = "KeyboardInterrupt"
print(json.dumps([outcome, interp.execute("print(6 * 7)").stdout]))
"""


def test_coroutine_tool_raising_ends_a_run_without_a_time_limit():
    proc = run_host_program(UNTIMED_ASYNC_TOOL, timeout=30)
    assert proc.returncode == 0, proc.stderr[-2000:]
    assert json.loads(proc.stdout.splitlines()[-1]) == ["KeyboardInterrupt", "42\n"]


def test_unresolved_parallel_tool_raising_ends_the_run():
    tool = quorvane.Tool(sync_raiser(SystemExit(5)), parallelizable=True)
    interp = quorvane.Interpreter(tools={"t": tool}, config=quorvane.Config(**ENDLESS))
    with pytest.raises(SystemExit):
        interp.execute("x = t()\nfor _ in range(10**12):\n    pass")
    assert interp.execute("print(6 * 7)").stdout == "42\n"


def test_async_tool_raising_leaves_its_loop_running():
    # The interpreter's own loop thread runs every coroutine tool of its runs under `execute`.
    calls = []

    async def fine():
        calls.append(1)
        return 7

    interp = quorvane.Interpreter(tools={"t": async_raiser(KeyboardInterrupt()), "ok": fine})
    for _ in range(2):
        with pytest.raises(KeyboardInterrupt):
            interp.execute("t()")
        assert interp.execute("print(ok())").stdout == "7\n"
    assert calls == [1, 1]


def test_exceptions_of_the_program_stay_the_programs():
    # Only the tools' host exceptions are the host's: the sandbox's own stay catchable.
    interp = quorvane.Interpreter(tools={"t": sync_raiser(ValueError("bad"))})
    r = interp.execute("try:\n    t()\nexcept Exception as e:\n    print(type(e).__name__)\n"
                       "try:\n    raise KeyboardInterrupt\nexcept BaseException as e:\n"
                       "    print(type(e).__name__)")
    assert r.stdout == "Exception\nKeyboardInterrupt\n"


# Ctrl-C from another thread once the run has begun (its first tool call starts the timer).
# The host handles SIGINT as Python does by default, whatever the suite was started under (a
# shell's background job starts with SIGINT ignored).
SIGINT_PROGRAM = """
import json, os, signal, threading, time, quorvane
signal.signal(signal.SIGINT, signal.default_int_handler)
def later():
    threading.Timer(0.2, os.kill, (os.getpid(), signal.SIGINT)).start()
def nap():
    time.sleep(3)
pending = quorvane.Tool(nap, parallelizable=True)
interp = quorvane.Interpreter(tools={{"start": later, "nap": nap, "pending": pending}},
                              config=quorvane.Config(**{config!r}))
start = time.monotonic()
try:
    interp.execute({source!r})
    outcome = "returned"
except KeyboardInterrupt:
    outcome = "KeyboardInterrupt"
elapsed = time.monotonic() - start
again = interp.execute("print(6 * 7)").stdout
restored = signal.getsignal(signal.SIGINT) is signal.default_int_handler
print(json.dumps([outcome, elapsed, again, restored]))
"""
SIGINT_SOURCES = [
    ("endless loop", "start()\nfor _ in range(10**12):\n    pass"),
    ("handler around the loop", "start()\ntry:\n    for _ in range(10**12):\n        pass\n"
     "except BaseException:\n    pass\nfor _ in range(10**12):\n    pass"),
    ("sync tool sleeping", "start()\nnap()"),
    ("waiting for a pending result", "start()\nx = pending()\nprint(x + 1)"),
]


@pytest.mark.parametrize("config", [ENDLESS, UNTIMED], ids=["timed", "untimed"])
@pytest.mark.parametrize("name, source", SIGINT_SOURCES, ids=[c[0] for c in SIGINT_SOURCES])
def test_ctrl_c_stops_a_blocking_run_on_the_main_thread(name, source, config):
    proc = run_host_program(SIGINT_PROGRAM.format(config=config, source=source))
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcome, elapsed, again, restored = json.loads(proc.stdout.splitlines()[-1])
    assert outcome == "KeyboardInterrupt"
    assert elapsed < ENDLESS["max_execution_time"]
    assert again == "42\n"
    assert restored


BOUNDED_THREADS = """
import asyncio, json, os, threading, time, quorvane
release = threading.Event()
def stuck():
    release.wait(60)
    return 1
async def slow():
    await asyncio.sleep(0.5)
    return 1

async def runs():
    interps = [quorvane.Interpreter(tools={{"t": slow}}) for _ in range({runs})]
    futures, refused = [], []
    for i in interps:
        try:
            futures.append(i.execute_async("print(t())"))
        except RuntimeError as e:
            refused.append(str(e))
    threads = len(os.listdir("/proc/self/task"))
    results = await asyncio.gather(*futures)
    return len(futures), refused[:1], threads, all(r.stdout == "1\\n" for r in results)

started, refusal, run_threads, all_ok = asyncio.run(runs())
# Sync tools cut off at their budget go on running: past the pool's cap the next call fails.
interp = quorvane.Interpreter(tools={{"s": stuck}}, config=quorvane.Config(max_execution_time=0.05))
errors = [str(interp.execute("s()").error) for _ in range({stuck})]
tool_threads = len(os.listdir("/proc/self/task"))
release.set()
print(json.dumps([started, refusal, run_threads, all_ok, errors[0], errors[-1], tool_threads]))
"""


def test_runs_and_timed_out_tools_hold_a_bounded_number_of_threads():
    proc = run_host_program(BOUNDED_THREADS.format(runs=300, stuck=520), timeout=120)
    assert proc.returncode == 0, proc.stderr[-2000:]
    started, refusal, run_threads, all_ok, first, last, tool_threads = json.loads(
        proc.stdout.splitlines()[-1])
    assert started == 256 and all_ok
    assert refusal == ["too many runs in progress: 256 execute_async runs are running already; "
                       "await some of them before starting more"]
    # Each run waiting for its coroutine tool holds its own thread and one of the pool's.
    assert run_threads <= 2 * 256 + 16
    assert first.startswith("ToolError in 's': tool timed out after")
    assert last.startswith("ToolError in 's': too many tool calls in progress: all 512 tool "
                           "threads are busy")
    assert tool_threads <= 512 + 16


# A pending result of a parallel tool that outlives its run: the export waits for it no longer
# than what was left of the run's time, and its place holds the tool's time-out.
PENDING_PAST_THE_RUN = """
import json, threading, time, quorvane
never = threading.Event()
def slow():
    time.sleep(20)
    return 1
def stuck():
    never.wait()
    return 1
interp = quorvane.Interpreter(
    config=quorvane.Config(max_execution_time=1),
    tools={{"t": quorvane.Tool({tool}, parallelizable=True)}})
assert interp.execute("box = [t()]").error is None
start = time.monotonic()
try:
    interp.export_state()
    exported = "exported"
except Exception as e:
    exported = str(e)
waited = time.monotonic() - start
used = str(interp.execute("y = box[0] + 0").error)
print(json.dumps([exported, waited, used, interp.execute("print(6 * 7)").stdout]))
never.set()
"""


@pytest.mark.parametrize("tool", ["slow", "stuck"])
def test_a_pending_result_is_waited_for_no_longer_than_its_run_had(tool):
    proc = run_host_program(PENDING_PAST_THE_RUN.format(tool=tool))
    assert proc.returncode == 0, proc.stderr[-2000:]
    exported, waited, used, again = json.loads(proc.stdout.splitlines()[-1])
    assert "tool timed out after" in exported, exported
    assert waited < 5, waited
    assert used.startswith("ToolError in 't': tool timed out after"), used
    assert again == "42\n"


# A generator left suspended whose close runs past the operation limit: the limit is the run's
# error, and no more of its body runs.
LIMITED_CLOSES = [
    ("a loop in finally", "def g():\n    try:\n        yield 1\n    finally:\n"
     "        for _ in range(10**9):\n            pass\n"),
    ("a loop in an except GeneratorExit", "def g():\n    try:\n        yield 1\n"
     "    except GeneratorExit:\n        for _ in range(10**9):\n            pass\n"),
]


@pytest.mark.parametrize("name, define", LIMITED_CLOSES, ids=[c[0] for c in LIMITED_CLOSES])
def test_a_limit_met_closing_generators_is_the_runs_error(name, define):
    interp = quorvane.Interpreter(config=quorvane.Config(max_operations=20_000))
    r = interp.execute(define + "x = g()\nnext(x)\ny = g()\nnext(y)\nprint('body done')")
    assert r.stdout == "body done\n"
    assert str(r.error).startswith("LimitExceeded: exceeded maximum of 20000 operations"), r.error
    assert interp.execute("print(6 * 7)").stdout == "42\n"
