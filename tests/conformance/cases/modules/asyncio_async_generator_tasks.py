# An async generator's awaitables are coroutines to asyncio: run, create_task and ensure_future
# take them; each run makes the tasks CPython's does, so task names agree.
import asyncio
async def ag():
    await asyncio.sleep(0)
    yield 'item'
print(asyncio.run(anext(ag())))
print(asyncio.run(anext(ag(), 'd')))
async def main():
    t = asyncio.ensure_future(anext(ag()))
    print(t.get_name(), type(t.get_coro()).__name__)
    print(await t)
    t2 = asyncio.create_task(ag().aclose())
    print(await t2)
asyncio.run(main())
try:
    asyncio.create_task(anext(ag()))
except RuntimeError as e:
    print(e)
async def named():
    t = asyncio.create_task(asyncio.sleep(0))
    print(t.get_name())
    await t
for _ in range(3):
    asyncio.run(named())
