# Async comprehensions, and generator expressions that are async generators.
import asyncio


class Counter:
    def __init__(self, n):
        self.i = 0
        self.n = n

    def __aiter__(self):
        return self

    async def __anext__(self):
        if self.i >= self.n:
            raise StopAsyncIteration
        self.i += 1
        await asyncio.sleep(0)
        return self.i


async def gen(tag, n):
    try:
        for i in range(n):
            await asyncio.sleep(0.01)
            yield f'{tag}{i}'
    finally:
        print('cleanup', tag)


async def pairs():
    yield 'a', 1
    yield 'b', 2


async def main():
    print([x async for x in Counter(3)])
    print({x async for x in Counter(3)})
    print({x: x * x async for x in Counter(3)})
    print({k: v async for k, v in pairs()})
    print([x + y async for x in Counter(2) for y in range(2)])
    print([(x, y) for x in range(2) async for y in gen('inner', 2)])
    print([x async for x in gen('filtered', 3) if x != 'filtered1'])
    print([await asyncio.sleep(0, x) for x in range(3)])
    print([[y async for y in Counter(x)] for x in range(3)])

    g = (x * 2 async for x in gen('genexp', 3))
    print(type(g).__name__, g.__name__, repr(g).startswith('<async_generator object main.<locals>.<genexpr>'))
    print([y async for y in g])
    h = (await asyncio.sleep(0, x) for x in range(3))
    print(type(h).__name__, await h.__anext__(), await anext(h), [z async for z in h])
    nested = ((y async for y in gen(x, 1)) for x in 'pq')
    print(type(nested).__name__, [type(n).__name__ for n in nested])
    awaiting = ((await asyncio.sleep(0, y) for y in range(x)) for x in range(2))
    print(type(awaiting).__name__, [[z async for z in n] for n in awaiting])
    try:
        (x async for x in 5)
    except TypeError as e:
        print(e)
    items = [1, 2]
    try:
        [x async for x in items]
    except TypeError as e:
        print(e)
    try:
        print([x for x in gen('sync', 1)])
    except TypeError as e:
        print(e)


asyncio.run(main())
