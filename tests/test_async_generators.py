"""Async generators inside the sandbox: limits hold in their bodies, the state keeps them as
finished ones, and bodies dropped outside a loop are closed as generators are."""

import threading

import pytest

import quorvane

ENDLESS = """
import asyncio
async def endless():
    n = 0
    while True:
        await asyncio.sleep(0)
        yield n
        n += 1
"""


def execute(code, **config):
    interp = quorvane.Interpreter(config=quorvane.Config(**config) if config else None)
    return interp.execute(code)


@pytest.mark.parametrize(
    ("body", "config", "error"),
    [
        # An endless generator consumed by async for, by a comprehension, and by hand.
        ("async def main():\n    async for x in endless(): pass\n", {"max_operations": 50_000},
         quorvane.LimitExceededError),
        ("async def main():\n    return [x async for x in endless()]\n",
         {"max_operations": 50_000}, quorvane.LimitExceededError),
        ("async def main():\n    g = endless()\n    while True: await g.asend(None)\n",
         {"max_operations": 50_000}, quorvane.LimitExceededError),
        ("async def main():\n    async for x in endless(): pass\n",
         {"max_operations": 10**9, "max_execution_time": 0.5}, quorvane.LimitExceededError),
    ],
)
def test_limits_stop_endless_async_generators(body, config, error):
    result = execute(ENDLESS + body + "asyncio.run(main())\n", **config)
    assert isinstance(result.error, error), result.error


def test_memory_grown_inside_an_async_generator_is_charged():
    code = """
import asyncio
async def grow():
    data = []
    while True:
        data.append(bytearray(10_000))
        yield len(data)
async def main():
    async for n in grow():
        pass
asyncio.run(main())
"""
    result = execute(code, max_memory_bytes=5_000_000)
    assert result.error is not None
    assert "memory" in str(result.error)


def test_nested_async_generators_meet_the_recursion_limit():
    code = """
import asyncio
async def deep(n):
    if n:
        async for x in deep(n - 1):
            yield x
    else:
        yield 0
async def main():
    async for x in deep(100_000):
        print(x)
asyncio.run(main())
"""
    result = execute(code, max_recursion_depth=200)
    assert "maximum recursion depth exceeded" in str(result.error)
    assert result.stdout == ""


def test_exported_state_keeps_ended_async_generators_and_loses_the_others_loudly():
    # The run's end closes the started one; the fresh one's body is not in the state, so it
    # fails to step instead of ending as if it had.
    interp = quorvane.Interpreter()
    result = interp.execute("""
import asyncio
async def ag():
    yield 1
    yield 2
fresh = ag()
started = ag()
async def main():
    return await anext(started)
print(asyncio.run(main()))
""")
    assert result.error is None, result.error
    other = quorvane.Interpreter()
    other.import_state(interp.export_state())
    result = other.execute("""
import asyncio
async def main():
    print(type(started).__name__, await anext(started, 'ended'), await started.aclose())
    try:
        await anext(fresh, 'ended')
    except RuntimeError as e:
        print(e)
    print(await fresh.aclose())
asyncio.run(main())
""")
    assert result.error is None, result.error
    assert result.stdout == (
        "async_generator ended None\ngenerator 'ag' cannot resume: its body was not ended when "
        "its state was exported\nNone\n")


def test_exported_state_keeps_step_awaitables_as_awaited_ones():
    interp = quorvane.Interpreter()
    result = interp.execute("""
async def ag():
    yield 1
g = ag()
steps = [g.asend(None), g.athrow(ValueError), g.aclose(), anext(g, 'default')]
""")
    assert result.error is None, result.error
    other = quorvane.Interpreter()
    other.import_state(interp.export_state())
    result = other.execute("""
import asyncio
async def main():
    print([type(s).__name__ for s in steps])
    for s in steps:
        try:
            await s
        except RuntimeError as e:
            print(e)
asyncio.run(main())
""")
    assert result.error is None, result.error
    assert result.stdout.splitlines() == [
        "['async_generator_asend', 'async_generator_athrow', 'async_generator_athrow', "
        "'anext_awaitable']",
        "cannot reuse already awaited __anext__()/asend()",
        "cannot reuse already awaited aclose()/athrow()",
        "cannot reuse already awaited aclose()/athrow()",
        "cannot reuse already awaited __anext__()/asend()",
    ]


def test_body_dropped_outside_a_loop_is_closed_at_the_next_statement():
    # Without a running loop nothing finalizes it on a task: its finally runs as a generator's.
    code = """
async def ag():
    try:
        yield 1
    finally:
        print('finally')
g = ag()
try:
    g.asend(None).send(None)
except StopIteration as e:
    print('item', e.value)
del g
print('after del')
"""
    result = execute(code)
    assert result.error is None, result.error
    assert result.stdout == "item 1\nfinally\nafter del\n"


def test_a_limit_inside_a_body_closed_by_the_loop_stops_the_run():
    # The loop's close of a generator left open at the end of run meets the limit too.
    code = """
import asyncio
async def ag():
    try:
        yield 1
    finally:
        while True:
            await asyncio.sleep(0)
g = None
async def main():
    global g
    g = ag()
    await anext(g)
asyncio.run(main())
"""
    result = execute(code, max_operations=100_000)
    assert isinstance(result.error, quorvane.LimitExceededError), result.error


def test_tools_awaited_inside_async_generators_run_concurrently():
    # Each call waits until both are in flight: the two streams' calls overlap under gather.
    barrier = threading.Barrier(2, timeout=5)

    def fetch(**kwargs):
        barrier.wait()
        return kwargs["arg0"] * 10

    code = """
import asyncio
async def stream(n):
    for i in range(2):
        yield await fetch(n + i)
async def consume(n):
    return [x async for x in stream(n)]
async def main():
    return await asyncio.gather(consume(1), consume(100))
print(asyncio.run(main()))
"""
    interp = quorvane.Interpreter(tools={"fetch": quorvane.Tool(fetch, parallelizable=True)})
    result = interp.execute(code)
    assert result.error is None, result.error
    assert result.stdout == "[[10, 20], [1000, 1010]]\n"
