"""Host callables as tools: calling convention, threads and loops, failures and time budgets."""

import asyncio
import contextvars
import gc
import threading
import time

import pytest

from quorvane import Interpreter, ToolError, _testing


def loop_threads():
    return [t for t in threading.enumerate() if t.name == "quorvane-tools"]


def where(**kwargs):
    return kwargs, threading.get_ident()


async def where_async(**kwargs):
    await asyncio.sleep(0)
    return kwargs, threading.get_ident()


def test_arguments_arrive_as_keywords_only():
    assert _testing.call_tool(where, (1, "two"), {"x": [3]})[0] == {"arg0": 1, "arg1": "two", "x": [3]}
    assert _testing.call_tool(where, (1, 2), {"arg0": "kw"})[0] == {"arg0": "kw", "arg1": 2}


def test_sequential_tools_run_on_the_calling_thread_and_coroutines_on_the_loop_thread():
    assert _testing.call_tool(where)[1] == threading.get_ident()
    assert _testing.call_tool(where, parallel=True)[1] != threading.get_ident()
    first, second = Interpreter(), Interpreter()
    kwargs, ident = _testing.call_tool(where_async, (42,), interpreter=first)
    assert kwargs == {"arg0": 42}
    (mine,) = [t for t in loop_threads() if t.ident == ident]
    assert mine.daemon
    assert _testing.call_tool(where_async, interpreter=first)[1] == ident
    assert _testing.call_tool(where_async, interpreter=second)[1] != ident


def test_many_interpreters_leave_no_loop_thread_behind():
    before = len(loop_threads())
    for _ in range(20):
        interpreter = Interpreter()
        _testing.call_tool(where_async, interpreter=interpreter)
        del interpreter
    gc.collect()
    assert len(loop_threads()) == before


class Unprintable(Exception):
    def __str__(self):
        raise RuntimeError("no")


def raises(exc):
    def tool(**kwargs):
        raise exc

    return tool


async def raises_async():
    await asyncio.sleep(0)
    raise ValueError("later")


async def cancels_itself():
    raise asyncio.CancelledError()


@pytest.mark.parametrize(
    "func, message",
    [
        (raises(ValueError("bad")), "ValueError: bad"),
        (raises(KeyError()), "KeyError: "),
        (raises(Unprintable()), "Unprintable: <unprintable>"),
        (raises_async, "ValueError: later"),
        (cancels_itself, "CancelledError: "),
        (lambda: object(), "TypeError: quorvane: cannot pass a Python object of type 'object' into the sandbox"),
        (5, "TypeError: 'int' object is not callable"),
    ],
)
@pytest.mark.parametrize("parallel", [False, True])
def test_host_exceptions_become_tool_errors(func, message, parallel):
    with pytest.raises(ToolError) as caught:
        _testing.call_tool(func, parallel=parallel)
    assert caught.value.tool_name == "tool"
    assert caught.value.message.startswith(f"ToolError in 'tool': {message}")


def test_a_coroutine_past_its_budget_is_cancelled():
    events = []

    async def slow():
        try:
            await asyncio.sleep(10)
        except asyncio.CancelledError:
            events.append("cancelled")
            raise

    interpreter = Interpreter()
    started = time.monotonic()
    with pytest.raises(ToolError, match=r"tool timed out after \d+(\.\d+)?ms \(max_execution_time budget\)"):
        _testing.call_tool(slow, timeout=0.05, interpreter=interpreter)
    assert time.monotonic() - started < 5
    for _ in range(200):
        if events:
            break
        time.sleep(0.01)
    assert events == ["cancelled"]


def test_a_plain_callable_past_its_budget_fails_at_the_budget_and_finishes_on_its_own():
    done = threading.Event()

    def slow():
        time.sleep(0.3)
        done.set()
        return 1

    started = time.monotonic()
    with pytest.raises(ToolError, match="tool timed out after"):
        _testing.call_tool(slow, timeout=0.02)
    assert time.monotonic() - started < 0.25
    assert not done.is_set()
    assert done.wait(5)
    done.clear()
    with pytest.raises(ToolError, match=r"tool timed out \(no remaining execution budget\)"):
        _testing.call_tool(slow, timeout=0)
    assert not done.is_set()
    assert _testing.call_tool(slow, timeout=None) == 1


VAR = contextvars.ContextVar("VAR", default="unset")


@pytest.mark.asyncio
async def test_under_async_runs_coroutines_on_the_callers_loop_with_its_context():
    VAR.set("caller")
    lock = asyncio.Lock()

    async def uses_callers_lock():
        async with lock:
            return VAR.get(), threading.get_ident()

    def plain():
        return VAR.get(), threading.get_ident()

    me = threading.get_ident()
    assert await _testing.call_tool_async(uses_callers_lock) == ("caller", me)
    value, ident = await _testing.call_tool_async(plain)
    assert value == "caller" and ident != me
    assert (await _testing.call_tool_async(plain, parallel=True))[0] == "caller"
    with pytest.raises(ToolError, match="ValueError: later"):
        await _testing.call_tool_async(raises_async)


@pytest.mark.asyncio
async def test_cancelling_the_awaitable_cancels_the_waiting_coroutine():
    events = []

    async def slow():
        try:
            await asyncio.sleep(10)
        except asyncio.CancelledError:
            events.append("cancelled")
            raise

    future = _testing.call_tool_async(slow)
    await asyncio.sleep(0.05)
    future.cancel()
    for _ in range(200):
        if events:
            break
        await asyncio.sleep(0.01)
    assert events == ["cancelled"] and future.cancelled()
