# asyncio: tasks interleave at their awaits, sleeps wake in deadline order on the loop's clock,
# and cancellation, timeouts and errors reach the awaiting code as in CPython.
import asyncio


async def step(tag, delay, log):
    log.append(f"{tag}1")
    await asyncio.sleep(delay)
    log.append(f"{tag}2")
    return tag * 2


async def interleaving():
    log = []
    print(await asyncio.gather(step("a", 0, log), step("b", 0, log)), log)
    log = []
    print(await asyncio.gather(step("x", 3, log), step("y", 1, log), step("z", 2, log)), log)
    log = []
    # sleep(0) yields to the other ready tasks; a bare generator-based awaitable does too.
    async def tick(name, n):
        for i in range(n):
            log.append(f"{name}{i}")
            await asyncio.sleep(0)
    await asyncio.gather(tick("p", 3), tick("q", 2), tick("r", 1))
    print(log)
    print(await asyncio.gather(), await asyncio.sleep(1, "x"), await asyncio.sleep(1, result="y"))


async def errors():
    async def bad(delay):
        await asyncio.sleep(delay)
        raise KeyError("k")
    log = []
    print(await asyncio.gather(bad(0), step("g", 1, log), 
                               asyncio.sleep(2, "late"), return_exceptions=True))
    try:
        await asyncio.gather(bad(1), step("h", 2, log))
    except KeyError as e:
        print("gather raised", repr(e), log)
    # The other child went on running; it ends later.
    await asyncio.sleep(3)
    print(log)
    c = step("once", 0, log)
    await c
    try:
        await c
    except RuntimeError as e:
        print("RuntimeError:", e)
    try:
        asyncio.run(step("inner", 0, log))
    except RuntimeError as e:
        print("RuntimeError:", e)


async def cancelling():
    log = []
    async def guarded():
        try:
            log.append("start")
            await asyncio.sleep(5)
            log.append("not reached")
        except asyncio.CancelledError:
            log.append("cancelled")
            raise
        finally:
            log.append("finally")
    t = asyncio.create_task(guarded())
    print(t.done(), t.cancelled())
    await asyncio.sleep(1)
    print(t.cancel(), t.cancel(), t.done())
    try:
        await t
    except asyncio.CancelledError:
        print("await of a cancelled task raised")
    print(t.done(), t.cancelled(), t.cancel(), log)
    try:
        t.result()
    except asyncio.CancelledError as e:
        print("result raised", type(e).__name__)
    try:
        await asyncio.wait_for(step("slow", 5, log), timeout=2)
    except asyncio.TimeoutError as e:
        print("timed out", type(e).__name__, type(e.__cause__).__name__)
    print(await asyncio.wait_for(step("quick", 1, log), timeout=2))
    try:
        await asyncio.wait_for(step("zero", 0, log), timeout=0)
    except TimeoutError:
        print("timeout 0 runs nothing")
    print(log)


async def tasks():
    log = []
    t = asyncio.create_task(step("t", 1, log))
    f = asyncio.ensure_future(step("f", 0, log))
    print(type(t).__name__, type(f).__name__, asyncio.ensure_future(t) is t)
    print(await t, await f, t.result(), t.done(), log)
    try:
        t.set_result(1)
    except RuntimeError as e:
        print("RuntimeError:", e)

    class Awaitable:
        def __await__(self):
            yield
            return "from __await__"

    print(await Awaitable(), await asyncio.ensure_future(Awaitable()))
    try:
        await 5
    except TypeError as e:
        print("TypeError:", e)
    return "tasks done"


async def main():
    await interleaving()
    await errors()
    await cancelling()
    return await tasks()


print(asyncio.run(main()))
print(asyncio.TimeoutError is TimeoutError, issubclass(asyncio.CancelledError, Exception))
for bad in (5, None):
    try:
        asyncio.run(bad)
    except ValueError as e:
        print("ValueError:", e)
try:
    asyncio.create_task(asyncio.sleep(1))
except RuntimeError as e:
    print("RuntimeError:", e)


# A task nobody awaits gets its first step; what is still pending when run ends is cancelled.
async def leftover():
    async def forever():
        try:
            print("forever starts")
            await asyncio.sleep(100)
        finally:
            print("forever cleaned up")
    asyncio.create_task(forever())
    print("main returns")
    return 7


print(asyncio.run(leftover()))
