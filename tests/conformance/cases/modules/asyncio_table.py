# asyncio against the host: the six names, task objects, timeouts, cancellation, the errors of
# their arguments and of a nested run.
import asyncio

async def f(name, n, delay=0):
    for i in range(n):
        print(name, i)
        await asyncio.sleep(delay)
    return name * 2

async def boom():
    await asyncio.sleep(0)
    raise ValueError('boom')

async def main():
    print(await asyncio.gather(f('a', 2), f('b', 2)))
    print(await asyncio.gather(boom(), f('c', 1), return_exceptions=True))
    try:
        await asyncio.gather(boom(), f('d', 1))
    except ValueError as e:
        print('gather raised', e)
    t = asyncio.create_task(f('t', 1))
    print(type(t).__name__, t.done())
    print(await t, t.done(), t.result())
    try:
        await asyncio.wait_for(f('w', 3, 10), timeout=1)
    except asyncio.TimeoutError:
        print('timeout')
    print(await asyncio.wait_for(f('q', 1), 5))
    t2 = asyncio.create_task(asyncio.sleep(10))
    await asyncio.sleep(0)
    print(t2.cancel(), t2.cancelled() if hasattr(t2, 'cancelled') else None)
    try:
        await t2
    except asyncio.CancelledError:
        print('cancelled')
    fut = asyncio.ensure_future(f('e', 1))
    print(await fut)
    print(await asyncio.sleep(0, result='r'))
    t3 = asyncio.create_task(f('x', 1))
    try:
        t3.result()
    except asyncio.InvalidStateError as e:
        print('invalid', type(e).__name__)
    await t3
    return 'done'

print(asyncio.run(main()))
for bad in [lambda: asyncio.run(1), lambda: asyncio.sleep(), lambda: asyncio.gather(1),
            lambda: asyncio.create_task(1), lambda: asyncio.ensure_future(1)]:
    try:
        r = bad()
        print('ok', type(r).__name__)
        if asyncio.iscoroutine(r): r.close()
    except Exception as e:
        print(type(e).__name__, e)
async def nested():
    asyncio.run(f('n', 1))
try:
    asyncio.run(nested())
except RuntimeError as e:
    print(e)
print(issubclass(asyncio.TimeoutError, Exception), issubclass(asyncio.CancelledError, BaseException), issubclass(asyncio.CancelledError, Exception))
