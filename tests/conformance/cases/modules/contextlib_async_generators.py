# asynccontextmanager and aclosing over async generators written in the script: enter, exit,
# exceptions thrown into the generator, suppression and the misuse errors.
import asyncio
from contextlib import asynccontextmanager, aclosing

@asynccontextmanager
async def res(name):
    print('open', name)
    try:
        yield name.upper()
    except KeyError as e:
        print('handled', repr(e))
    finally:
        print('close', name)

@asynccontextmanager
async def noyield():
    if False:
        yield

@asynccontextmanager
async def twice():
    yield 1
    yield 2

async def ticker(n):
    try:
        for i in range(n):
            await asyncio.sleep(0.1)
            yield i
    finally:
        print('ticker done')

async def main():
    async with res('a') as v:
        print('body', v)
    async with res('b') as v:
        raise KeyError('k')
    print('after suppression')
    try:
        async with res('c'):
            raise ValueError('v')
    except ValueError as e:
        print('propagated', repr(e))
    try:
        async with noyield():
            pass
    except RuntimeError as e:
        print(e)
    try:
        async with twice():
            pass
    except RuntimeError as e:
        print(e)
    async with aclosing(ticker(10)) as t:
        async for x in t:
            print('tick', x)
            if x == 2: break
    print('left')
    @res('deco')
    async def f():
        print('in f')
    await f()
    @asynccontextmanager
    async def converts():
        try:
            yield
        except ZeroDivisionError:
            raise ValueError('converted')
    try:
        async with converts():
            1 / 0
    except ValueError as e:
        print(repr(e), type(e.__context__).__name__)
    @asynccontextmanager
    async def swallow_stop():
        try:
            yield
        except StopAsyncIteration:
            pass
    async with swallow_stop():
        raise StopAsyncIteration
    print('stop swallowed')
    left_open = ticker(5)
    print(await anext(left_open))
    print('main end')

asyncio.run(main())
print('after run')
