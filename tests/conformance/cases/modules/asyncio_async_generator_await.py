import asyncio


async def inner():
    await asyncio.sleep(0)
    return 5


async def agen():
    await asyncio.sleep(0)
    yield 1
    value = await inner()
    yield value
    await asyncio.sleep(0.1)
    yield 2


async def main():
    g = agen()
    print(g.ag_await, g.ag_running)
    for _ in range(3):
        step = asyncio.ensure_future(g.__anext__())
        await asyncio.sleep(0)
        awaited = g.ag_await
        print(type(awaited).__name__, getattr(awaited, "__name__", None), g.ag_running)
        print(await step, g.ag_await, g.ag_running)
    await g.aclose()
    print(g.ag_await)


asyncio.run(main())
