# A contextmanager object used as a function decorator: each call of the function runs inside
# a fresh manager built from the same arguments.
from contextlib import contextmanager


@contextmanager
def tag(name, *, close="/"):
    print("<" + name + ">")
    try:
        yield name
    except KeyError as e:
        print("swallowed", e)
    finally:
        print("<" + close + name + ">")


@tag("p", close="end-")
def body(x, y=1):
    """Adds two numbers."""
    print("body", x, y)
    return x + y


print(body(2), body(3, y=4), body.__name__, body.__doc__)


@tag("q")
def fails(kind):
    raise kind("boom")


print(fails(KeyError))
try:
    fails(ValueError)
except ValueError as e:
    print("ValueError", e)

manager = tag("r")
with manager as got:
    print("with", got)
