# Async generators on the loop: awaits inside them interleave tasks, the loop closes those
# left open (a dropped one on a task of its own, the rest when run ends), and cancellation
# reaches the suspended body.
import asyncio


async def gen(tag, n, delay):
    try:
        for i in range(n):
            await asyncio.sleep(delay)
            yield f'{tag}{i}'
    finally:
        print('cleanup', tag)


async def consume(tag, delay):
    out = []
    async for x in gen(tag, 3, delay):
        print('got', x)
        out.append(x)
    return out


async def dropped():
    try:
        yield 1
        yield 2
    finally:
        print('dropped cleanup')


async def awaits_in_finally(tag):
    try:
        yield 1
    finally:
        await asyncio.sleep(0)
        print('async cleanup', tag)


async def main():
    print(await asyncio.gather(consume('a', 0), consume('b', 0)))
    async for x in dropped():
        break
    print('after break')
    await asyncio.sleep(0)
    print('mid')
    await asyncio.sleep(0)
    print('end of drop')
    print(await asyncio.wait_for(anext(gen('w', 1, 0)), 1))
    # Far-apart deadlines: the host's order must not depend on how loaded the machine is.
    t = asyncio.create_task(consume('t', 0.1))
    await asyncio.sleep(0.15)
    t.cancel()
    try:
        await t
    except asyncio.CancelledError:
        print('cancelled')
    try:
        await asyncio.wait_for(anext(gen('timeout', 1, 5)), 1)
    except asyncio.TimeoutError:
        print('timed out')
    left = gen('left', 5, 0)
    print(await anext(left))
    kept = awaits_in_finally('kept')
    print(await anext(kept))
    task = asyncio.create_task(anext(gen('task', 1, 0)))
    print(await task)
    print('main done')


asyncio.run(main())
print('after run')


# Generators still referred to when run ends are closed there, awaits in their finally blocks
# included; what a close raises is the loop's to report, not run's.
async def closes_late(tag):
    try:
        yield 1
    finally:
        await asyncio.sleep(0)
        print('closed', tag)


async def fails_to_close():
    try:
        yield 1
    finally:
        raise ValueError('in finally')


keep = []


async def open_some():
    # One that prints: CPython's loop closes them in the order of a weak set.
    for g in (closes_late('a'), fails_to_close()):
        keep.append(g)
        await anext(g)
    print('open_some end')


asyncio.run(open_some())
print('after second run')


# One whose aclose failed is closed, not the loop's any more: dropped, it is closed as a
# generator is, at once.
async def stubborn():
    while True:
        try:
            yield 1
        except GeneratorExit:
            print('exit seen')


async def close_stubborn():
    g = stubborn()
    await anext(g)
    try:
        await g.aclose()
    except RuntimeError as e:
        print(e)
    for attempt in (lambda: g.athrow(ValueError), lambda: anext(g), g.aclose):
        try:
            print(await attempt())
        except BaseException as e:
            print(type(e).__name__)


asyncio.run(close_stubborn())
print('after third run')
