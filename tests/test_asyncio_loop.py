"""asyncio inside the sandbox: virtual time, tool calls awaited concurrently, limits in tasks."""

import threading

import pytest

import quorvane


def execute(code, tools=None, **config):
    interp = quorvane.Interpreter(tools=tools, config=quorvane.Config(**config) if config else None)
    return interp.execute(code)


def test_sleep_advances_a_virtual_clock_without_waiting():
    # A day of sleeps finishes inside a two-second budget, in deadline order.
    code = """
import asyncio
async def nap(name, seconds):
    await asyncio.sleep(seconds)
    print(name)
async def main():
    await asyncio.gather(nap('day', 86400), nap('hour', 3600), nap('minute', 60))
asyncio.run(main())
"""
    result = execute(code, max_execution_time=2)
    assert result.error is None, result.error
    assert result.stdout == "minute\nhour\nday\n"


POLL_TASK = """
import asyncio
async def main():
    t = asyncio.create_task(asyncio.sleep(0.01))
    for _ in range(100000):
        await asyncio.sleep(0)
        if t.done():
            break
    print(t.done())
    t = asyncio.create_task(asyncio.sleep(0.001, 'late'))
    while not t.done():
        await asyncio.sleep(0)
    print(t.result())
asyncio.run(main())
"""

POLL_QUEUE = """
import asyncio
class PollQueue:
    def __init__(self):
        self.items = []
    async def get(self):
        while not self.items:
            await asyncio.sleep(0)
        return self.items.pop(0)
async def producer(q):
    for i in range(3):
        await asyncio.sleep(0.0001)
        q.items.append(i)
        print('put', i)
async def consumer(q):
    for _ in range(3):
        print('got', await q.get())
async def main():
    q = PollQueue()
    await asyncio.gather(consumer(q), producer(q))
asyncio.run(main())
"""

POLL_LOCK = """
import asyncio
class SpinLock:
    held = False
    async def acquire(self):
        while self.held:
            await asyncio.sleep(0)
        self.held = True
async def worker(lock, name):
    await lock.acquire()
    print(name, 'in')
    await asyncio.sleep(0.0001)
    print(name, 'out')
    lock.held = False
async def main():
    lock = SpinLock()
    await asyncio.gather(worker(lock, 'a'), worker(lock, 'b'), worker(lock, 'c'))
asyncio.run(main())
"""

POLL_EVENT = """
import asyncio
class Flag:
    is_set = False
    async def wait(self):
        while not self.is_set:
            await asyncio.sleep(0)
async def waiter(flag, name):
    await flag.wait()
    print(name, 'woke')
async def setter(flag):
    await asyncio.sleep(0.0001)
    print('set')
    flag.is_set = True
async def main():
    flag = Flag()
    await asyncio.gather(waiter(flag, 'x'), waiter(flag, 'y'), setter(flag))
asyncio.run(main())
"""


POLL_SECOND = """
import asyncio
async def main():
    t = asyncio.create_task(asyncio.sleep(1, 'woke'))
    while not t.done():
        await asyncio.sleep(0)
    print(t.result())
asyncio.run(main())
"""


@pytest.mark.parametrize("code, expected, budget", [
    (POLL_TASK, "True\nlate\n", 40_000),
    (POLL_QUEUE, "put 0\ngot 0\nput 1\ngot 1\nput 2\ngot 2\n", 6_500),
    (POLL_LOCK, "a in\na out\nb in\nb out\nc in\nc out\n", 7_000),
    (POLL_EVENT, "set\nx woke\ny woke\n", 5_000),
    (POLL_SECOND, "woke\n", 3_000_000),
], ids=["task", "queue", "lock", "event", "second"])
def test_time_passes_while_tasks_poll(code, expected, budget):
    # A task that re-checks with sleep(0) does work, and each pass over the ready callbacks
    # moves the clock by a fixed step besides: the timer it waits for fires (the output is
    # CPython's) within a small operation budget, and a second polled fits the default limit.
    result = execute(code, max_operations=budget)
    assert result.error is None, result.error
    assert result.stdout == expected


def test_parallel_tools_awaited_under_gather_run_concurrently():
    # Each call waits until all three are in flight: run one after another, they would fail.
    barrier = threading.Barrier(3, timeout=5)
    entered = []

    def fetch(**kwargs):
        entered.append(kwargs["arg0"])
        barrier.wait()
        return kwargs["arg0"] * 10

    code = """
import asyncio
async def job(n):
    print('start', n)
    value = await fetch(n)
    print('end', n)
    return value
async def main():
    return await asyncio.gather(job(1), job(2), job(3))
print(asyncio.run(main()))
"""
    tools = {"fetch": quorvane.Tool(fetch, parallelizable=True)}
    result = execute(code, tools)
    assert result.error is None, result.error
    # The three calls end together: the tasks resume in the order their answers arrive.
    lines = result.stdout.splitlines()
    assert lines[:3] == ["start 1", "start 2", "start 3"]
    assert sorted(lines[3:6]) == ["end 1", "end 2", "end 3"]
    assert lines[6:] == ["[10, 20, 30]"]
    assert sorted(entered) == [1, 2, 3]


def test_a_failing_tool_fails_only_the_task_awaiting_it():
    def broken(**kwargs):
        raise KeyError("nope")

    code = """
import asyncio
async def guarded():
    try:
        return await broken()
    except Exception as e:
        return f'caught {e}'
async def other():
    await asyncio.sleep(1)
    return 'other'
async def main():
    print(await asyncio.gather(guarded(), other()))
    await asyncio.gather(broken(), other())
asyncio.run(main())
"""
    result = execute(code, {"broken": quorvane.Tool(broken, parallelizable=True)})
    assert result.stdout == "[\"caught ToolError in 'broken': KeyError: 'nope'\", 'other']\n"
    assert "ToolError in 'broken'" in str(result.error)


@pytest.mark.parametrize(
    "body, error, config",
    [
        ("while True:\n        await asyncio.sleep(0)", quorvane.LimitExceededError,
         {"max_operations": 200_000}),
        ("return await work()", quorvane.PythonException, {}),
        ("data = []\n    while True:\n        data.append('x' * 1000)\n        await asyncio.sleep(0)",
         quorvane.LimitExceededError, {"max_memory_bytes": 8_000_000}),
    ],
)
def test_limits_hold_inside_tasks(body, error, config):
    code = f"""
import asyncio
async def work():
    {body}
async def main():
    await asyncio.gather(work(), asyncio.sleep(1))
asyncio.run(main())
"""
    result = execute(code, **config)
    assert isinstance(result.error, error), result.error
    # The error names the script's line, not one of the library's.
    assert "(at line " in str(result.error)
    line = int(str(result.error).rsplit("(at line ", 1)[1].rstrip(")"))
    assert 1 <= line <= code.count("\n")


@pytest.mark.parametrize("launch", [
    "await work()",
    "await asyncio.create_task(work())",
    "await asyncio.gather(work(), asyncio.sleep(1))",
])
@pytest.mark.parametrize("body, config, text", [
    ("return 'x' * 10**8", {"max_memory_bytes": 8_000_000}, "LimitExceeded: memory usage ("),
    ("while True:\n        pass", {"max_operations": 50_000},
     "LimitExceeded: exceeded maximum of 50000 operations"),
])
def test_a_limit_hit_in_a_task_reaches_the_host_as_outside_one(launch, body, config, text):
    # The loop's own handlers catch what a task raises and raise it again in the awaiting
    # task: the host gets the limit error itself. A memory error keeps the line where the task
    # hit it (past the operation limit the handlers' own steps fail anew, at another line).
    code = f"""
import asyncio
async def work():
    {body}
async def main():
    {launch}
asyncio.run(main())
"""
    error = execute(code, **config).error
    assert isinstance(error, quorvane.LimitExceededError), error
    assert str(error).startswith(text)
    if "memory" in text:
        assert str(error).endswith("(at line 4)")


def test_a_caught_limit_error_raised_again_is_the_limit_error():
    code = "try:\n    s = 'x' * 10**8\nexcept Exception as e:\n    print(type(e).__name__)\n    raise\n"
    result = execute(code, max_memory_bytes=8_000_000)
    assert result.stdout == "Exception\n"
    assert isinstance(result.error, quorvane.LimitExceededError)
    assert str(result.error).endswith("exceeds limit (8000000 bytes) (at line 2)")


def test_many_waiting_tasks_fit_the_default_limits():
    code = """
import asyncio
async def f(i):
    await asyncio.sleep(i % 7)
    return i
async def main():
    return sum(await asyncio.gather(*[f(i) for i in range(3000)]))
print(asyncio.run(main()))
"""
    result = execute(code)
    assert result.error is None, result.error
    assert result.stdout == f"{sum(range(3000))}\n"


@pytest.mark.parametrize(
    "call, message",
    [
        ("asyncio.run()", "TypeError: run() missing 1 required positional argument: 'main'"),
        ("asyncio.run(1, 2)", "TypeError: run() takes 1 positional argument but 2 were given"),
        ("asyncio.wait_for()",
         "TypeError: wait_for() missing 2 required positional arguments: 'fut' and 'timeout'"),
        ("asyncio.create_task(name='x')",
         "TypeError: create_task() missing 1 required positional argument: 'coro'"),
        ("asyncio.ensure_future(1, loop=None, bogus=2)",
         "TypeError: ensure_future() got an unexpected keyword argument 'bogus'"),
        ("asyncio.ensure_future(0)",
         "TypeError: An asyncio.Future, a coroutine or an awaitable is required"),
        ("asyncio.Task(0)", "TypeError: a coroutine was expected, got 0"),
        ("asyncio.Task()", "TypeError: Task() missing required argument 'coro' (pos 1)"),
        ("asyncio.Task(1, 2)", "TypeError: Task() takes exactly 1 positional argument (2 given)"),
        ("asyncio.Task(1, 2, 3, 4, 5)", "TypeError: Task() takes at most 4 arguments (5 given)"),
        ("asyncio.Task(1, coro=2)",
         "TypeError: argument for Task() given by name ('coro') and position (1)"),
        ("asyncio.Task(1, bogus=2)", "TypeError: 'bogus' is an invalid keyword argument for Task()"),
        ("asyncio.Future(0)", "TypeError: Future() takes no positional arguments"),
        ("asyncio.Future(1, loop=2)", "TypeError: Future() takes at most 1 argument (2 given)"),
        ("asyncio.Future(loop=1)", "AttributeError: 'int' object has no attribute 'get_debug'"),
    ],
)
def test_argument_errors_read_as_cpython(call, message):
    code = f"""
import asyncio
async def main():
    try:
        {call}
    except Exception as e:
        print(f'{{type(e).__name__}}: {{e}}')
asyncio.run(main())
"""
    result = execute(code)
    assert result.error is None, result.error
    assert result.stdout == message + "\n"


def test_outside_a_loop_the_names_say_what_cpython_says_after_a_run():
    # Before the first run CPython's implicit loop takes futures and tasks (never driven);
    # a run ends it, and the names are refused after.
    code = """
import asyncio
async def nothing():
    pass
print(asyncio.Future(), asyncio.gather(), asyncio.Task(nothing()))
asyncio.run(nothing())
for call in (asyncio.Future, asyncio.gather, lambda: asyncio.Task(nothing()),
             lambda: asyncio.create_task(nothing()), lambda: asyncio.sleep(1).send(None)):
    try:
        call()
    except RuntimeError as e:
        print(e)
c = asyncio.wait_for(nothing(), 1)
print(type(c).__name__, c.__qualname__, asyncio.wait_for.__module__, asyncio.Future)
c.close()
"""
    result = execute(code)
    assert result.error is None, result.error
    no_current = "There is no current event loop in thread 'MainThread'.\n"
    before = ("<Future pending> <Future finished result=[]> "
              "<Task pending name='Task-1' coro=<nothing()>>\n")
    assert result.stdout == (before + no_current * 3 + "no running event loop\n" * 2 +
                             "coroutine wait_for asyncio.tasks <class '_asyncio.Future'>\n")


def test_a_loop_state_does_not_leak_into_the_next_run():
    interp = quorvane.Interpreter()
    first = interp.execute(
        "import asyncio\nasync def boom():\n    raise ValueError('x')\nasyncio.run(boom())"
    )
    assert isinstance(first.error, quorvane.PythonException)
    second = interp.execute("async def ok():\n    return 5\nprint(asyncio.run(ok()))")
    assert second.error is None, second.error
    assert second.stdout == "5\n"


def test_task_reprs_and_stacks_show_no_source():
    # CPython's repr without what the sandbox has no way to show: a coroutine without code is
    # named as CPython names one (" running" while it runs), callbacks without "at file:line";
    # a task's stack is empty, so print_stack says so, then the exception if any.
    code = """
import asyncio, contextlib, io
async def child():
    await asyncio.sleep(1)
async def boom():
    raise ValueError('x')
def on_done(f):
    pass
async def main():
    print(main_task[0])
    t = asyncio.create_task(child())
    await asyncio.sleep(0)
    t.add_done_callback(on_done)
    print(t)
    t.cancel()
    print(t)
    b = asyncio.create_task(boom())
    await asyncio.sleep(0)
    print(b)
    out = io.StringIO()
    b.print_stack(file=out)
    t.print_stack(file=out)
    print(out.getvalue(), end='')
    f = asyncio.Future()
    f.add_done_callback(len)
    f.set_result(0)
    err = io.StringIO()
    with contextlib.redirect_stderr(err):
        await asyncio.sleep(0)
    print(err.getvalue(), end='')
main_task = []
async def outer():
    main_task.append(repr(asyncio.ensure_future(asyncio.sleep(0))))
    await main()
asyncio.run(outer())
"""
    result = execute(code)
    assert result.error is None, result.error
    waiting = "wait_for=<Future pending cb=[Task.task_wakeup()]>"
    assert result.stdout.splitlines() == [
        "<Task pending name='Task-2' coro=<sleep()>>",
        f"<Task pending name='Task-3' coro=<child()> {waiting} cb=[on_done()]>",
        "<Task cancelling name='Task-3' coro=<child()> wait_for=<Future cancelled> "
        "cb=[on_done()]>",
        "<Task finished name='Task-4' coro=<boom()> exception=ValueError('x')>",
        "No stack for <Task finished name='Task-4' coro=<boom()> exception=ValueError('x')>",
        "ValueError: x",
        "No stack for <Task cancelled name='Task-3' coro=<child()>>",
        "Exception in callback len(<Future finished result=0>)",
        "handle: <Handle len(<Future finished result=0>)>",
        "TypeError: object of type 'Future' has no len()",
    ]
