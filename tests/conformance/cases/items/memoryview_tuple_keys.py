# A memoryview is one-dimensional: a 1-tuple of an index reads and writes that item, other tuples
# of indexes and tuples of slices are refused as CPython refuses them, and an Ellipsis is no key.
import enum


class I:
    def __init__(self, n):
        self.n = n

    def __index__(self):
        print("index", self.n)
        return self.n


class Color(enum.IntEnum):
    RED = 1


def attempt(what, f):
    try:
        print(what, f())
    except Exception as e:
        print(what, type(e).__name__, e)


def store(m, k, v):
    m[k] = v
    return bytes(m)


m = memoryview(bytearray(b"abc"))
keys = [(0,), (I(1),), (-1,), (True,), (Color.RED,), (), (0, 0), (I(0), I(1)), (5,),
        (10**30,), (slice(1),), (slice(1), slice(2)), (0, slice(1)), ..., None, "a", (0.5,)]
for k in keys:
    shown = repr(k) if not isinstance(k, tuple) or not k or not isinstance(k[0], I) else "I-tuple"
    attempt(shown, lambda: m[k])
    attempt(shown, lambda: store(m, k, 120))
    attempt(shown, lambda: store(m, k, b"y"))

r = memoryview(b"abc")
for k in [(0,), (), (0, 0), (slice(1),), ...]:
    attempt(repr(k), lambda: store(r, k, 1))

gone = memoryview(b"abc")
gone.release()
for k in [(0,), (), (0, 0)]:
    attempt(repr(k), lambda: gone[k])
    attempt(repr(k), lambda: store(gone, k, 1))

h = memoryview(bytearray(b"\x01\x00\x02\x00")).cast("H")
attempt("H", lambda: (h[(1,)], h[(-2,)]))
attempt("H", lambda: store(h, (0,), 7))
