# Concatenation, repetition, set operators, dict merging and Counter arithmetic.
print(3 * "ab", b"ab" * 2, [0] * -3, 3 * (1, 2), [1] + ["x"], "\xe9" + "x")
a, b = {1, 2, 3}, {3, 4}
print(a | b, a & b, a - b, a ^ b, frozenset({1}) | {2}, {1} | frozenset({2}))
d = {1: "a", 2: "b"}
print(d.keys() & {2}, d | {1: "z", 3: "c"})
from collections import Counter, OrderedDict
print(d | OrderedDict(), OrderedDict(x=1) | d)
c1, c2 = Counter(a=3, b=1), Counter(a=1, c=2, d=-3)
print(c1 + c2, c1 - c2, c1 | c2, c1 & c2, -c2, +Counter(a=2, b=0, c=-1))
cases = [
    ('"a" + 1', lambda: "a" + 1),
    ('b"a" + 1', lambda: b"a" + 1),
    ('[1] + (1,)', lambda: [1] + (1,)),
    ('None + 1', lambda: None + 1),
    ('[] * []', lambda: [] * []),
    ('1.5 * [1]', lambda: 1.5 * [1]),
    ('{1} + {2}', lambda: {1} + {2}),
    ('2 ** None', lambda: 2 ** None),
    ("(2**70) * 'ab'", lambda: (2**70) * 'ab'),
]
for e, operation in cases:
    try:
        operation()
    except (TypeError, OverflowError) as exc:
        print(e, type(exc).__name__, exc)
