# Coroutines awaited as they are made run as calls; ones driven or kept aside keep their body.
async def add(a, b=10, *rest, scale=1):
    return (a + b + sum(rest)) * scale

async def counter():
    n = 0
    async def bump():
        nonlocal n
        n += 1
        return n
    await bump()
    await bump()
    return n

async def main():
    print(await add(1), await add(1, 2, 3, 4, scale=2), await counter())
    c = add(5)
    print(await c)
    try:
        await c
    except RuntimeError as e:
        print("RuntimeError", e)
    d = add(6)
    d.close()
    try:
        await d
    except RuntimeError as e:
        print("RuntimeError", e)
    try:
        add()
    except TypeError as e:
        print("TypeError", e)
    return "done"

def drive(coro):
    try:
        while True:
            coro.send(None)
    except StopIteration as stop:
        return stop.value

print(drive(main()))

c = add(1, 2)
try:
    c.send(1)
except TypeError as e:
    print("TypeError", e)
print(drive(c))

c = add(1)
try:
    c.throw(KeyError("k"))
except KeyError as e:
    print("KeyError", e)
try:
    c.send(None)
except RuntimeError as e:
    print("RuntimeError", e)

async def fib(n):
    return n if n < 2 else await fib(n - 1) + await fib(n - 2)

print(drive(fib(15)))

async def fails():
    raise ValueError("inside")

async def catches():
    try:
        await fails()
    except ValueError as e:
        return "caught " + str(e)

print(drive(catches()))

# A coroutine run inside the one that awaits it, awaiting an awaitable's generator: the steps
# of the outermost reach the generator, and its return value comes back through the calls.
class Ticks:
    def __await__(self):
        got = yield "tick"
        got2 = yield ("tock", got)
        return got2

async def inner():
    return await Ticks()

async def middle():
    return await inner() + 1

async def top():
    try:
        return await middle()
    finally:
        print("top done")

c = top()
print(c.send(None), c.send("a"))
try:
    c.send(10)
except StopIteration as e:
    print("result", e.value)
