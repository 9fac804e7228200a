"""`Interpreter.execute_async`: the run on a thread of its own, coroutine tools on the caller's loop."""

import asyncio
import contextvars
import threading

import pytest

import quorvane

from test_interpreter_execute import ALREADY_RUNNING

REQUEST = contextvars.ContextVar("request", default="unset")


def test_coroutine_tool_runs_on_the_callers_loop_with_its_context():
    async def main():
        loop = asyncio.get_running_loop()
        lock = asyncio.Lock()  # bound to this loop: usable only from it
        seen = []

        async def tool(**kwargs):
            async with lock:
                seen.append((asyncio.get_running_loop() is loop, REQUEST.get()))
                await asyncio.sleep(0.01)
            return kwargs["arg0"] + 1

        REQUEST.set("r-1")
        interp = quorvane.Interpreter(tools={"tool": tool})
        result = await interp.execute_async("x = tool(n)\nprint(x)", {"n": 41})
        assert result.error is None, result.error
        assert result.stdout == "42\n"
        assert seen == [(True, "r-1")]
        assert interp.get_variable("x") == 42

    asyncio.run(main())


def test_running_flag_holds_during_an_async_run_and_is_released_after():
    async def main():
        release = asyncio.Event()

        async def gate(**kwargs):
            await release.wait()
            return 1

        interp = quorvane.Interpreter(tools={"gate": gate})
        future = interp.execute_async("y = gate()")
        await asyncio.sleep(0.05)
        for call in (lambda: interp.execute_async("1"), interp.state_keys):
            with pytest.raises(RuntimeError) as raised:
                call()
            assert str(raised.value) == ALREADY_RUNNING
        release.set()
        result = await future
        assert result.error is None, result.error
        assert interp.state_keys() == ["y"]

    asyncio.run(main())


def test_without_a_running_loop_the_call_fails_and_leaves_the_interpreter_free():
    interp = quorvane.Interpreter()
    with pytest.raises(RuntimeError, match="no running event loop"):
        interp.execute_async("1")
    assert interp.execute("print(1)").stdout == "1\n"


def test_cancelling_the_awaitable_stops_the_run():
    async def main():
        endless = quorvane.Config(max_operations=10**15, max_while_iterations=10**15)
        interp = quorvane.Interpreter(config=endless)
        future = interp.execute_async("i = 0\nwhile True:\n    i = i + 1")
        await asyncio.sleep(0.05)
        future.cancel()
        with pytest.raises(asyncio.CancelledError):
            await future
        for _ in range(200):
            try:
                interp.state_keys()
                break
            except RuntimeError:
                await asyncio.sleep(0.01)
        assert interp.get_variable("i") > 0
        assert interp.execute("print('free')").stdout == "free\n"

    asyncio.run(main())


def test_a_run_finishing_after_its_loop_closed_is_dropped_quietly():
    done = threading.Event()

    def slow(**kwargs):
        done.wait(5)
        return 1

    interp = quorvane.Interpreter(tools={"slow": slow})

    async def start():
        interp.execute_async("slow()")

    loop = asyncio.new_event_loop()
    loop.run_until_complete(start())
    loop.close()
    done.set()
    for _ in range(200):
        try:
            assert interp.state_keys() == []
            break
        except RuntimeError:
            threading.Event().wait(0.01)
    assert interp.execute("print(2)").stdout == "2\n"


def test_cancelling_while_a_tool_is_awaited_ends_the_run():
    async def main():
        never = asyncio.Event()
        started = asyncio.Event()

        async def hang(**kwargs):
            started.set()
            await never.wait()

        interp = quorvane.Interpreter(tools={"hang": hang})
        future = interp.execute_async("before = 1\nhang()\nafter = 1")
        await started.wait()
        future.cancel()
        for _ in range(300):
            try:
                keys = interp.state_keys()
                break
            except RuntimeError:
                await asyncio.sleep(0.01)
        assert keys == ["before"]

    asyncio.run(main())


def test_cancelling_reaches_a_run_inside_long_big_number_work():
    async def main():
        config = quorvane.Config(max_operations=10**12, max_int_bits=4 * 10**6)
        interp = quorvane.Interpreter(config=config)
        future = interp.execute_async("a = 2**(10**6 - 1) - 1\nx = pow(a, a, a + 2)")
        await asyncio.sleep(0.2)
        future.cancel()
        with pytest.raises(asyncio.CancelledError):
            await future
        for _ in range(100):
            try:
                interp.state_keys()
                break
            except RuntimeError:
                await asyncio.sleep(0.01)
        assert interp.execute("print('free')").stdout == "free\n"

    asyncio.run(main())


def test_cancelling_while_a_plain_tool_runs_frees_the_interpreter_at_once():
    async def main():
        release = threading.Event()
        started = threading.Event()

        def stuck(**kwargs):
            started.set()
            release.wait(10)
            return 1

        interp = quorvane.Interpreter(tools={"stuck": stuck})
        future = interp.execute_async("before = 1\nstuck()\nafter = 1")
        await asyncio.get_running_loop().run_in_executor(None, started.wait, 5)
        future.cancel()
        for _ in range(100):
            try:
                keys = interp.state_keys()
                break
            except RuntimeError:
                await asyncio.sleep(0.01)
        release.set()
        assert keys == ["before"]
        assert interp.execute("print('free')").stdout == "free\n"

    asyncio.run(main())
