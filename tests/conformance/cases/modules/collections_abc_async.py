# The asynchronous abstract base classes of collections.abc and typing: the builtin kinds
# registered with them, classes that define their methods, and their mixin methods.
import asyncio
import collections.abc as c
import typing
async def ag(): yield 1
async def co(): pass
g = ag(); s = g.asend(None); t = g.athrow(ValueError); a = anext(g, 1); k = co()
names = ['Awaitable','Coroutine','AsyncIterable','AsyncIterator','AsyncGenerator','Iterable','Iterator','Generator','Hashable']
for v in (g, s, t, a, k):
    print(type(v).__name__, [n for n in names if isinstance(v, getattr(c, n))])
class A:
    def __aiter__(self): return self
    async def __anext__(self): pass
class W:
    def __await__(self): yield
print([n for n in names if isinstance(A(), getattr(c, n))], [n for n in names if isinstance(W(), getattr(c, n))])
print(issubclass(c.AsyncGenerator, c.AsyncIterator), isinstance(g, typing.AsyncIterator))
print(c.AsyncGenerator, c.Coroutine, typing.AsyncIterator)
print(isinstance(5, c.Awaitable), isinstance([], c.AsyncIterable))
class Sub(c.AsyncIterator):
    async def __anext__(self): raise StopAsyncIteration
print(isinstance(Sub(), c.AsyncIterable), issubclass(Sub, c.AsyncIterator))
k.close()


class Sub(c.AsyncIterator):
    def __init__(self): self.n = 0
    async def __anext__(self):
        self.n += 1
        if self.n > 3: raise StopAsyncIteration
        return self.n
class G(c.AsyncGenerator):
    def __init__(self): self.v = 0
    async def asend(self, value):
        self.v += 1
        if self.v > 2: raise StopAsyncIteration
        return (self.v, value)
    async def athrow(self, typ, val=None, tb=None):
        print('athrow', typ.__name__)
        raise StopAsyncIteration
async def main():
    print([x async for x in Sub()])
    print([x async for x in G()])
    g = G()
    print(await g.__anext__(), await g.aclose())
    print(isinstance(g, c.AsyncIterator), issubclass(G, c.AsyncIterable))
asyncio.run(main())
