# Comparisons across kinds: exact int and float equality, containers, sets, views.
print(2**53 + 1 == 2.0**53, 10**400 == float("inf"), 10**400 < float("inf"), 1 == 1.0, True == 1 + 0j)
nan = float("nan")
print(nan < 1, nan >= nan, 1 == "1", 1 != "1")
print([1, 2] < [1, 2, 3], (1, "b") >= (1, "a", 0), "Z" < "a", "\xe9" < "\u20ac", b"ab" < b"abc")
print({1, 2} < {1, 2, 3}, {1, 2} <= frozenset({1, 2}), {1, 2} < {1, 2})
d = {1: 10, 2: 20}
print(d.keys() == {1, 2}, d.items() == {(1, 10), (2, 20)}, d.keys() < {1, 2, 3}, d.values() == d.values())
print(range(0, 3, 2) == range(0, 4, 2), range(0) == range(5, 5))
from collections import Counter, OrderedDict, defaultdict
print(Counter(a=0) == Counter(), defaultdict(int) == {}, OrderedDict(a=1) == {"a": 1})
cases = [
    ('1 > "a"', lambda: 1 > "a"),
    ('[1] < ["a"]', lambda: [1] < ["a"]),
    ('{1} > 1', lambda: {1} > 1),
    ('1j < 2j', lambda: 1j < 2j),
    ('None < None', lambda: None < None),
]
for e, operation in cases:
    try:
        operation()
    except TypeError as exc:
        print(e, exc)
