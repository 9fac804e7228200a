# Async generators as methods (super() inside one), behind a decorator, recursive, and many at once.
import asyncio, functools
class Base:
    async def items(self):
        yield 'b1'
        yield 'b2'
class Child(Base):
    async def items(self):
        yield 'c0'
        async for x in super().items():
            yield x.upper()
def logged(fn):
    @functools.wraps(fn)
    def wrapper(*a, **k):
        print('calling', fn.__name__)
        return fn(*a, **k)
    return wrapper
@logged
async def counted(n):
    for i in range(n):
        yield i
async def walk(tree):
    if isinstance(tree, list):
        for t in tree:
            async for x in walk(t):
                yield x
    else:
        await asyncio.sleep(0)
        yield tree
async def main():
    print([x async for x in Child().items()])
    print([x async for x in counted(3)], counted.__name__)
    print([x async for x in walk([1, [2, [3, 4]], 5])])
    gens = [counted(i) for i in range(3)]
    print([[x async for x in g] for g in gens])
    print(await asyncio.gather(*(anext(walk([i])) for i in range(3))))
asyncio.run(main())
