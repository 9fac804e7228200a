import contextlib
from contextlib import contextmanager, suppress, nullcontext, closing, aclosing, ExitStack, AsyncExitStack, redirect_stdout, redirect_stderr, AbstractContextManager, AbstractAsyncContextManager, ContextDecorator, asynccontextmanager
class A(AbstractContextManager):
    def __exit__(self, *a): return None
a = A()
with a as x: print(x is a)
class B:
    def __enter__(self): return 1
    def __exit__(self, *a): pass
print(issubclass(B, AbstractContextManager), isinstance(B(), AbstractContextManager))
class C:
    def __enter__(self): return 1
print(issubclass(C, AbstractContextManager))
class D:
    async def __aenter__(self): pass
    async def __aexit__(self, *a): pass
print(issubclass(D, AbstractAsyncContextManager), issubclass(B, AbstractAsyncContextManager))
class E(B): __exit__ = None
print(issubclass(E, AbstractContextManager))
try:
    AbstractContextManager()
except TypeError as e: print(e)
print(AbstractContextManager.__enter__(5))
print(repr(AbstractContextManager), repr(AbstractAsyncContextManager))
print(repr(ExitStack), repr(AsyncExitStack), repr(suppress), repr(nullcontext), repr(closing), repr(aclosing))
print(repr(redirect_stdout), repr(redirect_stderr), repr(ContextDecorator), repr(contextlib.AsyncContextDecorator))
print(type(suppress(ValueError)) is suppress, type(nullcontext()) is nullcontext)
print(isinstance(suppress(), AbstractContextManager), isinstance(nullcontext(), AbstractContextManager))
print(isinstance(ExitStack(), AbstractContextManager))
print(issubclass(suppress, AbstractContextManager), issubclass(redirect_stdout, AbstractContextManager))
print(suppress.mro())
print(nullcontext.mro())
print(ExitStack.mro())
print(closing.mro())
print(redirect_stdout.mro())
s = suppress(ValueError, KeyError)
print(s._exceptions)
with s: raise KeyError
with suppress(): pass
try:
    with suppress(): raise ValueError(1)
except ValueError as e: print('ve', e)
n = nullcontext(5)
print(n.enter_result)
with n as v: print(v)
print(n.__enter__(), n.__exit__(None, None, None))
print(s.__enter__(), s.__exit__(None, None, None), s.__exit__(KeyError, KeyError(), None))
try: suppress(42)
except BaseException as e: print(type(e).__name__, e)
with suppress(42): pass
try:
    with suppress(42): raise ValueError
except BaseException as e: print(type(e).__name__, e)
try: nullcontext(1, 2)
except BaseException as e: print(type(e).__name__, e)
print(nullcontext(enter_result=3).enter_result)
try: redirect_stdout()
except BaseException as e: print(type(e).__name__, e)
r = redirect_stdout(None)
print(r._new_target if hasattr(r, '_new_target') else 'no')
class T:
    def close(self): print('closed')
with closing(T()) as t: print(type(t).__name__)
try:
    with closing(5): pass
except BaseException as e: print(type(e).__name__, e)
try: closing()
except BaseException as e: print(type(e).__name__, e)
