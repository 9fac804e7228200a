# Sets built from lists and tuples, and the results of - and &, iterate as CPython's do whether
# or not their keys share home slots; adding to them afterwards grows them as CPython's grow.
class K:
    eqs = 0

    def __init__(self, v, h):
        self.v, self.h = v, h

    def __hash__(self):
        return self.h

    def __eq__(self, other):
        K.eqs += 1
        return isinstance(other, K) and self.v == other.v

    def __repr__(self):
        return f"K({self.v})"


SOURCES = [
    [3, 1, 2],
    [1, 9, 17, 25, 4],                    # one home slot in 8 and in 32
    [5, 5, 6, 7, 8, 9],                   # a repeated key
    [-1, -2, 2**61, 2**61 - 1, 2**70, 0],  # hashes -2, reduced big ints
    [0.5, 1.5, 2.0, 2, -0.0, float("inf")],
    ["a", "b", "ccc", "a", "dd"],
    list(range(0, 200, 7)),
    list(range(64)) + [64],
    [i * 32 for i in range(6)],
    [True, 1, 2, False, 0],
]
for items in SOURCES:
    for make in (set, frozenset):
        for form in (list, tuple):
            s = make(form(items))
            print(make.__name__, form.__name__, list(s), len(s))
    grown = set(items)
    for extra in range(100, 140, 3):
        grown.add(extra)
    print(" grown", list(grown))

BASES = [frozenset(range(50)), frozenset(range(0, 300, 5)), frozenset([1, 33, 65, 97, 2, 34]),
         frozenset(["x", "y", "zz", "w"]), frozenset([0.25, 0.5, 1, 2, 3.0])]
for a in BASES:
    for b in BASES + [frozenset(), frozenset([1, 2, 3, 40, 41]), frozenset(list(a)[:7])]:
        d, i = a - b, a & b
        print(sorted(map(str, a))[:3], len(b), list(d), list(i), d <= a, i <= b, b <= a)
        d, i = set(a) - b, set(a) & b
        d.add(-5)
        i.add(-5)
        print("  after add", list(d)[:12], list(i)[:12])

# Keys whose probes meet another key of their hash compare as CPython compares them.
ks = [K(i, i % 3) for i in range(7)]
for left, right in [(ks, ks[2:5]), (ks[:4], ks), (ks[::2], ks[1::2])]:
    K.eqs = 0
    fs = frozenset(left)
    built = K.eqs
    K.eqs = 0
    print(sorted(x.v for x in fs - frozenset(right)), sorted(x.v for x in fs & set(right)),
          built, K.eqs)
