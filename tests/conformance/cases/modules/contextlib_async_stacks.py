# AsyncExitStack under the loop: suppression by an async exit, a failing async callback chained to the block's exception, concurrent stacks in gathered tasks.
import asyncio
import contextlib


class Swallow:
    async def __aenter__(self):
        return self

    async def __aexit__(self, t, v, tb):
        print("swallow sees", t.__name__ if t else None)
        return True


async def failing_callback():
    raise RuntimeError("from callback")


async def main():
    async with contextlib.AsyncExitStack() as stack:
        await stack.enter_async_context(Swallow())
        stack.push_async_callback(failing_callback)
    print("after first")
    try:
        async with contextlib.AsyncExitStack() as stack:
            stack.push_async_callback(failing_callback)
            raise KeyError("inner")
    except RuntimeError as e:
        print("RuntimeError", e, type(e.__context__).__name__)
    async with contextlib.AsyncExitStack() as stack:
        v = await stack.enter_async_context(contextlib.nullcontext(9))
        print("null value", v)
    async with contextlib.nullcontext() as none:
        print("none", none)

    async def worker(n):
        async with contextlib.AsyncExitStack() as stack:
            stack.callback(print, "closing", n)
            await asyncio.sleep(0.01 * n)
            print("worked", n)
        return n

    print(await asyncio.gather(worker(2), worker(1)))


asyncio.run(main())
