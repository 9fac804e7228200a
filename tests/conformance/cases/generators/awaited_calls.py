# `await f(...)` of an async function runs the call in place; every other callee is called and
# its value awaited.
async def add(a, b=10, c=100):
    return a + b + c

async def agen():
    yield 1

class Ready:
    def __await__(self):
        return (yield from ())

def plain(x):
    return add(x)

async def fails(n):
    return 1 // n

async def deep(n):
    return n if n == 0 else 1 + await deep(n - 1)

async def main():
    out = [await add(1), await add(1, 2), await add(1, 2, 3)]
    out.append(await plain(5))
    out.append(await Ready())
    out.append(await (lambda: add(7))())
    fns = [add]
    out.append(await fns[0](0, 0, 0))
    out.append(await deep(50))
    for callee in (agen, len):
        try:
            await callee()
        except TypeError as e:
            out.append(("TypeError", str(e)))
    try:
        await add()
    except TypeError as e:
        out.append(("TypeError", str(e)))
    try:
        await add(1, 2, 3, 4)
    except TypeError as e:
        out.append(("TypeError", str(e)))
    try:
        await fails(0)
    except ZeroDivisionError as e:
        out.append(("ZeroDivisionError", str(e)))
    try:
        await add(1 // 0)
    except ZeroDivisionError as e:
        out.append(("ZeroDivisionError", str(e)))
    return out

coro = main()
try:
    coro.send(None)
except StopIteration as stop:
    for item in stop.value:
        print(item)
