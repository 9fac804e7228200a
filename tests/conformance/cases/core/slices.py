# Slices of every sequence kind with CPython's index arithmetic.
seqs = [list(range(7)), tuple(range(7)), "abcdefg", b"abcdefg", bytearray(b"abcdefg"), range(7)]
bounds = [(None, None, None), (1, 5, None), (-3, None, None), (None, None, -1), (5, 1, -2),
          (-10**20, 10**20, None), (10**20, None, -1), (None, -10**20, -1), (2, 2, None),
          (6, -8, -3), (True, None, 2)]
for s in seqs:
    print([s[a:b:c] for a, b, c in bounds])
for s in seqs:
    for bad in [lambda: s[::0], lambda: s[1.0:], lambda: s[:"x"], lambda: s[::None]]:
        try:
            print(bad())
        except (TypeError, ValueError) as e:
            print(type(e).__name__, e)
print(slice(1, 10, 3).indices(5), slice(None, None, -1).indices(4), slice(-100, 100).indices(3))
xs = list(range(10))
xs[2:5] = []
xs[:0] = [-1]
xs[len(xs):] = [99]
xs[::-3] = ["a", "b", "c"]
print(xs)
try:
    xs[::-1] = [1]
except ValueError as e:
    print(e)
try:
    xs[1:2] = 5
except TypeError as e:
    print(e)
xs[1:3] = range(3)
xs[-1:] = "zz"
print(xs)
ba = bytearray(b"hello")
ba[1:3] = b"EL"
ba[::2] = b"xyz"
print(ba)
r = range(7)
for a in [None, -8, -3, 0, 3, 8]:
    print([r[a:b:c] for b in [None, -8, -3, 0, 3, 8] for c in [None, 2, -1, -3]])
r = range(1, 20, 3)
for a in [None, -8, -3, 0, 3, 8]:
    print([r[a:b:c] for b in [None, -8, -3, 0, 3, 8] for c in [None, 2, -1, -3]])
r = range(10, 0, -2)
for a in [None, -8, -3, 0, 3, 8]:
    print([r[a:b:c] for b in [None, -8, -3, 0, 3, 8] for c in [None, 2, -1, -3]])
r = range(0)
for a in [None, -8, -3, 0, 3, 8]:
    print([r[a:b:c] for b in [None, -8, -3, 0, 3, 8] for c in [None, 2, -1, -3]])
r = range(-5, 5)
for a in [None, -8, -3, 0, 3, 8]:
    print([r[a:b:c] for b in [None, -8, -3, 0, 3, 8] for c in [None, 2, -1, -3]])
