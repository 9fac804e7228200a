from contextlib import ExitStack, redirect_stdout, nullcontext
import io

class Bad:
    def __enter__(self):
        raise ValueError("no enter")
    def __exit__(self, *a):
        print("never")

s = ExitStack()
try:
    s.enter_context(Bad())
except ValueError as e:
    print("enter failed", e, len(s._exit_callbacks))

buf = io.StringIO()
with ExitStack() as s:
    s.enter_context(redirect_stdout(buf))
    print("captured")
print("buffer:", repr(buf.getvalue()))

with ExitStack() as outer:
    inner = outer.enter_context(ExitStack())
    inner.callback(print, "inner cb")
    outer.callback(print, "outer cb")
    print(outer.enter_context(nullcontext(42)))

def raiser(msg):
    raise KeyError(msg)

try:
    with ExitStack() as s:
        s.callback(raiser, "first")
        s.callback(raiser, "second")
        raise IndexError("body")
except KeyError as e:
    c = e.__context__
    print(repr(e), repr(c), repr(c.__context__), c.__context__.__context__)

def gen():
    with ExitStack() as s:
        s.callback(print, "gen closed")
        yield 1
        yield 2
g = gen()
print(next(g))
g.close()
print(ExitStack().__exit__(None, None, None))
print(ExitStack().__enter__().__class__.__name__)
import contextlib
with contextlib.ExitStack() as s:
    print(type(s))
