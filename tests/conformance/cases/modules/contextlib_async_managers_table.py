import asyncio, contextlib
from contextlib import asynccontextmanager, AsyncExitStack, aclosing, nullcontext, AbstractAsyncContextManager
@asynccontextmanager
async def res(name):
    print('open', name)
    try:
        yield name
    finally:
        print('close', name)
@asynccontextmanager
async def bad():
    yield 1
    yield 2
@asynccontextmanager
async def none():
    if False:
        yield
class AR:
    async def __aenter__(self): print('AR in'); return self
    async def __aexit__(self, *a): print('AR out', a[0]); return True
async def agen():
    try:
        yield 1
        yield 2
    finally:
        print('agen closed')
async def main():
    async with res('a') as a, res('b') as b:
        print(a, b)
    try:
        async with res('c'):
            raise KeyError('k')
    except KeyError as e:
        print('caught', e)
    for cm in (bad(), none()):
        try:
            async with cm:
                pass
        except RuntimeError as e:
            print(e)
    async with AsyncExitStack() as st:
        await st.enter_async_context(res('s1'))
        st.enter_context(nullcontext())
        st.push_async_exit(AR())
        async def acb(x): print('acb', x)
        st.push_async_callback(acb, 9)
        raise ValueError('swallowed by AR')
    print('after stack')
    try:
        async with AsyncExitStack() as st:
            await st.enter_async_context(5)
    except TypeError as e:
        print(e)
    async with aclosing(agen()) as g:
        async for v in g:
            print('v', v)
            break
    print(issubclass(AR, AbstractAsyncContextManager), isinstance(nullcontext(), AbstractAsyncContextManager))
    @res('deco')
    async def job(x):
        print('job', x)
        return x * 2
    print(await job(4))
asyncio.run(main())
