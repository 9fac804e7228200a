# A coroutine's __await__ gives an iterator that drives it: awaitables built on it (a class
# returning it, a generator delegating to it) await the coroutine, cancellation included.
import asyncio


async def double(x):
    await asyncio.sleep(0)
    return x * 2


class Passing:
    def __init__(self, awaitable):
        self.awaitable = awaitable

    def __await__(self):
        return self.awaitable.__await__()


class Adding:
    def __init__(self, coro):
        self.coro = coro

    def __await__(self):
        result = yield from self.coro.__await__()
        return result + 1


c = double(1)
print(hasattr(c, "__await__"))
w = c.__await__()
METHODS = ("send", "throw", "close", "__next__", "__iter__", "__await__")
print(type(w).__name__, iter(w) is w, [m for m in METHODS if hasattr(w, m)])
print(next(w))
try:
    w.send(None)
except StopIteration as e:
    print("stop", e.value)
for step in (lambda: next(w), lambda: c.send(None)):
    try:
        step()
    except RuntimeError as e:
        print("RuntimeError:", e)

c = double(2)
w = c.__await__()
w.send(None)
try:
    w.throw(ValueError("into the body"))
except ValueError as e:
    print("ValueError:", e)
c = double(3)
w = c.__await__()
print(w.close(), c.__await__() is not w)
try:
    c.send(None)
except RuntimeError as e:
    print("RuntimeError:", e)
for call in (lambda: c.__await__(1), lambda: w.send(), lambda: w.close(1)):
    try:
        call()
    except TypeError as e:
        print("TypeError:", e)


async def slow():
    try:
        await asyncio.sleep(10)
    except asyncio.CancelledError:
        print("slow cancelled")
        raise


async def main():
    print(await Passing(double(5)), await Adding(double(6)))
    print(await Passing(asyncio.create_task(double(7))))
    inner = double(8)
    try:
        await inner.__await__()
    except TypeError as e:
        print("TypeError:", e)
    inner.close()
    task = asyncio.create_task(main_wrapped(slow()))
    await asyncio.sleep(1)
    task.cancel()
    try:
        await task
    except asyncio.CancelledError:
        print("task cancelled", task.cancelled())


async def main_wrapped(coro):
    return await Adding(coro)


asyncio.run(main())
