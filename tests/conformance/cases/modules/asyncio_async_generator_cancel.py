# Cancelling a task that awaits inside an async generator: the body sees CancelledError where it
# awaits, may yield once more, and a cleanup that awaits runs on the loop.
import asyncio
async def stubborn():
    while True:
        try:
            await asyncio.sleep(1)
            yield 'slept'
        except asyncio.CancelledError:
            print('cancel seen')
            yield 'cancelled-yield'
            return
async def consumer(g):
    out = []
    try:
        async for x in g:
            out.append(x)
    except asyncio.CancelledError:
        out.append('consumer cancelled')
        raise
    return out
async def main():
    g = stubborn()
    t = asyncio.create_task(consumer(g))
    await asyncio.sleep(0.5)
    t.cancel()
    try:
        print(await t)
    except asyncio.CancelledError:
        print('task cancelled')
    print(t.cancelled(), t.done())
    async def slow_cleanup():
        try:
            yield 1
        finally:
            print('cleanup start')
            await asyncio.sleep(0.1)
            print('cleanup end')
    async def use():
        async for x in slow_cleanup():
            await asyncio.sleep(10)
    t2 = asyncio.create_task(use())
    await asyncio.sleep(0.1)
    t2.cancel()
    try: await t2
    except asyncio.CancelledError: print('t2 cancelled')
    await asyncio.sleep(0.5)
    print('main end')
asyncio.run(main())
