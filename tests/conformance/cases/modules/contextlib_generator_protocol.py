import contextlib, io, sys
from contextlib import contextmanager, suppress, nullcontext, closing, aclosing, ExitStack, AsyncExitStack, redirect_stdout, redirect_stderr, AbstractContextManager, AbstractAsyncContextManager, ContextDecorator, asynccontextmanager
@contextmanager
def cm():
    yield 1
    raise StopIteration
try:
    with cm() as x:
        pass
except BaseException as e:
    print(type(e).__name__, e, type(e.__cause__).__name__)
@contextmanager
def cm2():
    try:
        yield 1
    except ValueError:
        yield 2
try:
    with cm2():
        raise ValueError('v')
except BaseException as e:
    print(type(e).__name__, e)
@contextmanager
def cm3():
    yield 1
try:
    with cm3():
        raise StopIteration('s')
except BaseException as e:
    print('3', type(e).__name__, e)
@contextmanager
def cm4():
    raise StopIteration
    yield
try:
    with cm4():
        pass
except BaseException as e:
    print('4', type(e).__name__, e)
@contextmanager
def cm5():
    yield
try:
    with cm5():
        raise GeneratorExit
except BaseException as e:
    print('5', type(e).__name__, e)
@contextmanager
def cm6():
    try:
        yield
    except Exception as e:
        raise RuntimeError('x') from e
try:
    with cm6():
        raise KeyError(1)
except BaseException as e:
    print('6', type(e).__name__, e, repr(e.__cause__))
c = cm5()
print(type(c).__name__, type(c).__module__, type(c).__qualname__)
print(isinstance(c, AbstractContextManager), isinstance(c, ContextDecorator))
with c: pass
try:
    with c: pass
except BaseException as e:
    print('re', type(e).__name__, e)
print(cm5.__name__, cm5.__wrapped__.__name__)
b = io.StringIO()
with redirect_stderr(b) as t:
    print('err', file=sys.stderr)
    print('out')
print(repr(b.getvalue()), t is b)
b = io.StringIO()
with redirect_stdout(b):
    print('x')
print(repr(b.getvalue()))
