from contextlib import contextmanager, suppress, nullcontext, closing, aclosing, ExitStack, AsyncExitStack, redirect_stdout, redirect_stderr, AbstractContextManager, AbstractAsyncContextManager, ContextDecorator, asynccontextmanager
class cd(ContextDecorator):
    def __enter__(self): print('in'); return self
    def __exit__(self, *a): print('out', a[0]); return False
@cd()
def f(x): print('body', x); return x * 2
print(f(3), f.__name__)
with ExitStack() as st:
    st.callback(print, 'cb1')
    st.callback(print, 'cb2', end='!\n')
    print(st.enter_context(nullcontext(9)))
    st.push(lambda *a: print('push', a[0]))
st = ExitStack()
print(st.__enter__() is st)
try:
    st.enter_context(5)
except BaseException as e: print(type(e).__name__, e)
st2 = st.pop_all()
print(type(st2).__name__)
st.close()
def raiser(): raise ValueError('inner')
try:
    with ExitStack() as s:
        s.callback(raiser)
        raise KeyError('outer')
except BaseException as e:
    print(type(e).__name__, e, repr(e.__context__))
with ExitStack() as s:
    s.enter_context(suppress(KeyError))
    raise KeyError
print('after')
try:
    with ExitStack() as s:
        s.callback()
except BaseException as e: print(type(e).__name__, e)
try:
    ExitStack().push(5)
except BaseException as e: print(type(e).__name__, e)
print(ExitStack.callback.__qualname__)
import asyncio
async def main():
    async with AsyncExitStack() as s:
        s.push_async_callback(asyncio.sleep, 0)
        s.callback(print, 'sync')
        v = await s.enter_async_context(nullcontext(4))
        print(v)
    async with aclosing(G()) as g:
        print(type(g).__name__)
    @asynccontextmanager
    async def acm():
        yield 7
    async with acm() as x: print(x)
    try:
        async with acm():
            raise StopAsyncIteration
    except BaseException as e: print(type(e).__name__, e)
    async with nullcontext(8) as y: print(y)
class G:
    async def aclose(self): print('aclose')
asyncio.run(main())

# enter_context takes the exit method from the class before the enter method runs: a class
# changed later still exits by it.
class Rebinding:
    def __enter__(self):
        type(self).__exit__ = lambda self, *a: print('new exit')
        return 'entered'
    def __exit__(self, *a):
        print('old exit', a[0])
with ExitStack() as stack:
    print(stack.enter_context(Rebinding()))
with ExitStack() as stack:
    stack.enter_context(Rebinding())
