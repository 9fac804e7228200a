# Indexing, slicing, stores, deletes and membership of the builtin containers.
xs = [10, 20, 30]
print(xs[-1], xs[True], xs[::-1], xs[1:2**70], "h\xe9llo"[1], "h\xe9llo"[::2], b"ab"[0])
r = range(10, 0, -3)
print(r[-1], r[1:], range(-2**63, 2**63 - 1)[-1], 3.0 in range(5), 2.5 in range(5), 5 in range(10, 0, -5))
ys = list(range(6))
del ys[::2]
ys[1:2] = ["a", "b"]
print(ys)
from collections import Counter
c = Counter()
del c["missing"]
print(c, Counter()["x"], (1, 2.0) in {1: 2}.items(), "" in "abc", 97 in b"ab")
cases = [
    ('xs[3]', lambda: xs[3]),
    ("xs['x']", lambda: xs['x']),
    ('xs[2**70]', lambda: xs[2**70]),
    ("'ab'[1.0]", lambda: 'ab'[1.0]),
    ("'ab'[5]", lambda: 'ab'[5]),
    ("b'ab'[5]", lambda: b'ab'[5]),
    ('(1,)[5]', lambda: (1,)[5]),
    ('r[4]', lambda: r[4]),
    ('{}[[1]]', lambda: {}[[1]]),
    ('[1] in {1}', lambda: [1] in {1}),
    ('[] in {}.keys()', lambda: [] in {}.keys()),
    ("1 in 'abc'", lambda: 1 in 'abc'),
    ("256 in b'a'", lambda: 256 in b'a'),
    ('3 in 5', lambda: 3 in 5),
    ('5[0]', lambda: 5[0]),
    ('len(range(-2**63, 2**63 - 1))', lambda: len(range(-2**63, 2**63 - 1))),
]
for e, operation in cases:
    try:
        operation()
    except (IndexError, TypeError, KeyError, ValueError, OverflowError) as exc:
        print(e, type(exc).__name__, exc)
