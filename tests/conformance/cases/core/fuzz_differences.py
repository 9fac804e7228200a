# Differences random programs found: an out-of-range base of any size, decoding nothing, the
# one empty tuple, mixed-kind lookups, qualified names of lambdas made in comprehensions, and
# `b += b` lending b's own buffer.
cases = [
    lambda: int("1", 2**70),
    lambda: int("1", -(2**70)),
    lambda: int("1", 1.5),
    lambda: str(b"", "no-such-codec"),
    lambda: b"".decode("no-such-codec"),
    lambda: str(b"x", "no-such-codec"),
    lambda: "".encode("no-such-codec"),
    lambda: () is (),
    lambda: id(()) == id(tuple()),
    lambda: 1.5 in {1j: 0},
    lambda: [(lambda: 0).__qualname__ for _ in range(1)],
    lambda: {(lambda: 0).__qualname__ for _ in range(1)},
    lambda: list((lambda: 0).__qualname__ for _ in range(1)),
    lambda: {1: (lambda: 0).__qualname__ for _ in range(1)},
]
for case in cases:
    try:
        print(repr(case()))
    except Exception as e:
        print(type(e).__name__, e)


def outer():
    return [lambda: 0 for _ in range(1)][0].__qualname__


print(outer())


def grow(b, other):
    try:
        b += other
    except BufferError as e:
        print("BufferError", e)
    print(b)


b = bytearray(b"ab")
grow(b, b)
grow(bytearray(), bytearray())
b = bytearray(b"ab")
grow(b, memoryview(b))
b = bytearray(b"ab")
b.extend(b)
b[0:0] = b
print(b)
