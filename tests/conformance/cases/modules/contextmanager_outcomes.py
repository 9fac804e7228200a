# What a with statement over a @contextmanager generator sees for each way the block and the
# generator can end, and suppress's choices, with the errors' chaining.
from contextlib import contextmanager, suppress


@contextmanager
def plain(log):
    log.append("enter")
    yield "value"
    log.append("exit")


@contextmanager
def catching(kind):
    try:
        yield
    except kind as e:
        print("  caught", type(e).__name__)


@contextmanager
def replacing():
    try:
        yield
    except Exception as e:
        raise KeyError("replaced") from e


@contextmanager
def reraising():
    try:
        yield
    except Exception:
        raise


@contextmanager
def twice():
    yield 1
    yield 2


@contextmanager
def never():
    if False:
        yield
    return "ended"


@contextmanager
def again_after_throw():
    try:
        yield
    except Exception:
        yield


@contextmanager
def stop_inside():
    yield
    raise StopIteration("inner")


def describe(e):
    cause = type(e.__cause__).__name__ if e.__cause__ else None
    context = type(e.__context__).__name__ if e.__context__ else None
    return f"{type(e).__name__}({e}) cause={cause} context={context} suppressed={e.__suppress_context__}"


log = []
with plain(log) as v:
    log.append(v)
print(log)

cases = [
    ("caught", lambda: catching(ValueError), ValueError("v")),
    ("not caught", lambda: catching(KeyError), ValueError("v")),
    ("replaced", replacing, ValueError("v")),
    ("reraised", reraising, ValueError("v")),
    ("twice", twice, None),
    ("twice raising", twice, ValueError("v")),
    ("never", never, None),
    ("again after throw", again_after_throw, ValueError("v")),
    ("stop in block", plain, StopIteration("block")),
    ("stop in block caught", lambda: catching(StopIteration), StopIteration("block")),
    ("runtime in block", plain, RuntimeError("block")),
    ("stop inside", stop_inside, None),
    ("exit raised in block", plain, SystemExit(3)),
]
for name, make, raised in cases:
    try:
        manager = make([]) if make is plain else make()
        with manager:
            if raised is not None:
                raise raised
        print(name, "-> completed")
    except BaseException as e:
        print(name, "->", describe(e), e is raised)

try:
    try:
        raise IndexError("outer")
    except IndexError:
        with twice():
            pass
except RuntimeError as e:
    print("inside a handler ->", describe(e))


@catching(ZeroDivisionError)
def decorated(n):
    return 1 / n


print(decorated(2), decorated(0), decorated(4))

m = plain([])
m.__enter__()
print(m.__exit__(None, None, None), hasattr(m, "func"))
m = catching(KeyError)
m.__enter__()
print(m.__exit__(KeyError, None, None))

for exceptions, raised in [((KeyError,), KeyError()), ((LookupError, TypeError), IndexError()),
                           ((), ValueError()), ((KeyError,), ValueError())]:
    try:
        with suppress(*exceptions):
            raise raised
        print("suppressed", type(raised).__name__)
    except Exception as e:
        print("passed", type(e).__name__)
with suppress(KeyError):
    pass
try:
    with suppress(5):
        raise KeyError
except TypeError as e:
    print("TypeError", e)
