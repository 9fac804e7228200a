# async def makes a coroutine that runs when awaited, once.
async def add(a, b=10, *, scale=1):
    return (a + b) * scale


async def main():
    first = await add(1)
    second = await add(1, 2, scale=3)
    pending = add(5)
    print(type(pending).__name__)
    third = await pending
    try:
        await pending
    except RuntimeError as e:
        print("RuntimeError", e)
    return first, second, third


async def fails():
    raise ValueError("inside coroutine")


async def catches():
    try:
        await fails()
    except ValueError as e:
        return f"caught {e}"


async def nested():
    results = []
    for i in range(3):
        results.append(await add(i))
    return results, await catches()


async def driver():
    print(await main())
    print(await nested())


coroutine = driver()
try:
    coroutine.send(None)
except StopIteration as stop:
    print("driven to the end", stop.value)

c = add(1)
print(c.close(), "closed before it ran")
try:
    c.send(None)
except RuntimeError as e:
    print("RuntimeError", e)
