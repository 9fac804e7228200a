# Async generators as values and as methods: __aiter__ written as one, values sent in, anext's
# awaitable with a default stepped by hand, and what copy and json make of them.
import asyncio
class Stream:
    def __init__(self, n): self.n = n
    async def __aiter__(self):
        for i in range(self.n):
            await asyncio.sleep(0)
            yield i
class Paged:
    def __init__(self): self.pages = [[1, 2], [3]]
    def __aiter__(self): return self.items()
    async def items(self):
        for p in self.pages:
            for x in p:
                yield x
async def main():
    print([x async for x in Stream(3)])
    print([x async for x in Paged()])
    s = Paged().items()
    print(s.__qualname__, s.__name__)
    async def send_echo():
        got = None
        while True:
            got = yield got
    e = send_echo()
    print(await e.asend(None), await e.asend('a'), await e.asend('b'))
    async def multi():
        x = yield 1
        print('got', x)
        try:
            yield 2
        except KeyError:
            print('ke')
            yield 3
    m = multi()
    print(await m.__anext__(), await m.asend('s'), await m.athrow(KeyError()))
    try:
        await m.athrow(IndexError)
    except IndexError:
        print('index propagated', m.ag_running)
    print(await anext(m, 'over'))

async def one():
    yield 1


async def defaults():
    g = one()
    a = anext(g, 'd')
    try: a.send(None)
    except StopIteration as e: print('v', e.value)
    a = anext(g, 'd')
    try: a.send(None)
    except StopIteration as e: print('v', e.value)
    a = anext(g, 'd')
    print(a.close())
    class It:
        def __aiter__(self): return self
        async def __anext__(self): raise StopAsyncIteration
    b = anext(It(), 'dd')
    try: b.send(None)
    except StopIteration as e: print('v2', e.value)
    print(await anext(It(), 'dd2'))
    c = anext(one(), 'x')
    try: c.throw(KeyError)
    except KeyError: print('ke')
    try: print(await c)
    except BaseException as e: print(type(e).__name__, e)


class Delegating:
    # An awaitable whose __await__ is an async generator's step.
    def __init__(self, g):
        self.g = g

    def __await__(self):
        return anext(self.g).__await__()


async def delegated():
    g = one()
    s = g.asend(None)
    print(s.__await__() is s, await Delegating(g), await anext(g, 'end'))


steps = []


async def steps_itself():
    try:
        steps[0].send(None)
    except ValueError as e:
        print('ValueError', e)
    yield 1


async def reentered():
    steps.append(steps_itself().asend(None))
    print(await steps[0])


asyncio.run(main())
asyncio.run(defaults())
asyncio.run(delegated())
asyncio.run(reentered())
import copy
import json
async def plain():
    yield 1
g = plain()
for f in (copy.copy, copy.deepcopy):
    try:
        print(f(g) is g)
    except TypeError as e:
        print('TE', e)
s = g.asend(None)
for f in (copy.copy, copy.deepcopy):
    try:
        print(f(s) is s)
    except TypeError as e:
        print('TE', e)
try: json.dumps(g)
except TypeError as e: print(e)
print(bool(g), str(g)[:30])
s.close()
