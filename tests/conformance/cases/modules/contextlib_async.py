# The asynchronous managers of contextlib over the cooperative loop: nullcontext, AsyncExitStack, aclosing, AbstractAsyncContextManager, asynccontextmanager.
import asyncio
import contextlib


class Res:
    def __init__(self, name):
        self.name = name

    async def __aenter__(self):
        print("enter", self.name)
        await asyncio.sleep(0)
        return self.name

    async def __aexit__(self, t, v, tb):
        print("exit", self.name, t.__name__ if t else None)
        return False


class Closer:
    async def aclose(self):
        print("aclosed")


class Ticks:
    def __init__(self):
        self.n = 0

    def __aiter__(self):
        return self

    async def __anext__(self):
        self.n += 1
        if self.n > 1:
            raise StopAsyncIteration
        return self.n


class Plain(contextlib.AbstractAsyncContextManager):
    async def __aexit__(self, *exc):
        print("plain exit")


async def main():
    async with contextlib.nullcontext(42) as v:
        print("null", v)
    async with contextlib.AsyncExitStack() as stack:
        a = await stack.enter_async_context(Res("a"))
        b = stack.enter_context(contextlib.nullcontext("b"))
        stack.callback(print, "sync callback")

        async def later(x):
            print("async callback", x)

        stack.push_async_callback(later, 1)
        print("inside", a, b)
    try:
        async with contextlib.AsyncExitStack() as stack:
            await stack.enter_async_context(Res("c"))
            raise KeyError("k")
    except KeyError as e:
        print("KeyError", e)
    async with contextlib.AsyncExitStack() as stack:
        stack.push_async_exit(lambda *exc: asyncio.sleep(0, result=True))
        raise ValueError("swallowed")
    print("after swallow")
    stack = contextlib.AsyncExitStack()
    await stack.enter_async_context(Res("d"))
    moved = stack.pop_all()
    await stack.aclose()
    await moved.aclose()
    try:
        await contextlib.AsyncExitStack().enter_async_context(object())
    except TypeError as e:
        print("TypeError", e)
    async with contextlib.aclosing(Closer()) as c:
        print("closing", type(c).__name__)
    async with Plain() as p:
        print("plain", type(p).__name__)
    try:
        contextlib.AbstractAsyncContextManager()
    except TypeError as e:
        print("TypeError", e)

    @contextlib.asynccontextmanager
    def ticks():
        return Ticks()

    async with ticks() as t:
        print("ticks", t)
    print(isinstance(contextlib.AsyncExitStack(), contextlib.AsyncExitStack), contextlib.AsyncExitStack.__name__)


asyncio.run(main())
