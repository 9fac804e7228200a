import contextlib, io, sys
from contextlib import contextmanager, suppress, redirect_stdout, redirect_stderr, ExitStack, nullcontext
class W:
    def __init__(self): self.parts = []
    def write(self, s): self.parts.append(s)
w = W()
with redirect_stdout(w):
    print('a', 'b', sep='-')
print(w.parts)
outer, inner = io.StringIO(), io.StringIO()
with redirect_stdout(outer):
    print('o1')
    with redirect_stdout(inner):
        print('i1')
    print('o2')
print(repr(outer.getvalue()), repr(inner.getvalue()))
with redirect_stdout(None):
    print('dropped')
e = io.StringIO()
with redirect_stderr(e):
    print('to err', file=sys.stderr)
    with redirect_stdout(sys.stderr):
        print('via stdout to err')
print(repr(e.getvalue()))
@contextmanager
def tag(name):
    print('<' + name + '>')
    try:
        yield name
    finally:
        print('</' + name + '>')
@tag('f')
def decorated(x):
    print('call', x)
    return x + 1
print(decorated(1), decorated(2))
with tag('a') as t1, tag('b') as t2:
    print(t1, t2)
try:
    with tag('x'):
        raise ValueError('boom')
except ValueError as ex:
    print('caught', ex)
@contextmanager
def swallow():
    try:
        yield
    except ZeroDivisionError as ex:
        print('swallowed', type(ex).__name__)
with swallow():
    1 / 0
print('after swallow')
@contextmanager
def replace():
    try:
        yield
    except KeyError as ex:
        raise ValueError('replaced') from ex
try:
    with replace():
        raise KeyError('k')
except ValueError as ex:
    print(ex, repr(ex.__cause__), repr(ex.__context__))
@contextmanager
def stopper():
    yield
try:
    with stopper():
        raise StopIteration('inner')
except StopIteration as ex:
    print('StopIteration passes', ex)
with suppress(ValueError, TypeError):
    int('x')
with suppress((KeyError, IndexError)):
    [][0]
try:
    with suppress(KeyError):
        [][0]
except IndexError:
    print('IndexError passes')
class E(ValueError): pass
with suppress(ValueError):
    raise E
with suppress(BaseException):
    raise SystemExit(3)
print('after suppress')
s = ExitStack()
with s:
    s.callback(print, 'x')
    s2 = s.pop_all()
print('popped')
s2.close()
with ExitStack() as st:
    for i in range(3):
        st.enter_context(tag(str(i)))
def cb(*a, **k): print('cb', a, k)
with ExitStack() as st:
    st.callback(cb, 1, key=2)
    st.push(lambda t, v, tb: print('push sees', t))
print(type(nullcontext()).__name__, nullcontext(3).__enter__())
@contextmanager
def twice():
    yield 1
    yield 2
try:
    with twice():
        pass
except RuntimeError as ex:
    print(ex)
@contextmanager
def never():
    if False:
        yield
try:
    with never():
        pass
except RuntimeError as ex:
    print(ex)
print(tag.__name__, tag('q').__class__.__name__)
