# How often the set methods call __hash__ and __eq__ of their elements, with set, list and dict
# operands: a set operand's elements are hashed once, when they went in.
class K:
    hashes = 0
    eqs = 0

    def __init__(self, v, h=None):
        self.v = v
        self.h = v if h is None else h

    def __hash__(self):
        K.hashes += 1
        return hash(self.h)

    def __eq__(self, other):
        K.eqs += 1
        return isinstance(other, K) and other.v == self.v

    def __repr__(self):
        return f"K({self.v})"


def counted(label, f):
    K.hashes = K.eqs = 0
    try:
        r = f()
    except Exception as e:
        r = f"{type(e).__name__}: {e}"
    if isinstance(r, (set, frozenset)):
        r = sorted(x.v for x in r)
    print(label, r, "hashes", K.hashes, "eqs", K.eqs)


def fresh():
    # 1 and 5 share a hash, so probes compare them.
    return {K(1), K(2, 1), K(3)}, [K(2, 1), K(3), K(4)]


a, b = fresh()
sb = set(b)
fb = frozenset(b)
db = dict.fromkeys(b)
for name, other in [("list", b), ("set", sb), ("frozenset", fb), ("dict", db)]:
    counted(f"union {name}", lambda: a.union(other))
    counted(f"intersection {name}", lambda: a.intersection(other))
    counted(f"difference {name}", lambda: a.difference(other))
    counted(f"symmetric_difference {name}", lambda: a.symmetric_difference(other))
    counted(f"issubset {name}", lambda: a.issubset(other))
    counted(f"issuperset {name}", lambda: a.issuperset(other))
    counted(f"isdisjoint {name}", lambda: a.isdisjoint(other))
    counted(f"frozenset.intersection {name}", lambda: frozenset(a).intersection(other))
    for method in ["update", "intersection_update", "difference_update",
                   "symmetric_difference_update"]:
        c = set(a)

        def run():
            getattr(c, method)(other)
            return c

        counted(f"{method} {name}", run)
counted("intersection of two", lambda: a.intersection(sb, b))
counted("difference of two", lambda: a.difference(b, sb))
counted("union of two", lambda: a.union(b, sb))
counted("intersection self", lambda: a.intersection(a))
counted("intersection stops", lambda: {K(1), K(2)}.intersection([K(1), K(2), K(3)]))
counted("isdisjoint self", lambda: a.isdisjoint(a))
counted("issubset larger", lambda: a.issubset([K(1)]))
counted("issuperset larger", lambda: {K(1)}.issuperset(a))
counted("difference self", lambda: a.difference(a))


# Keys the table compares in place must still follow Python's equality.
class Odd:
    def __eq__(self, other):
        K.eqs += 1
        return True

    def __hash__(self):
        return 7


probes = [1, 1.0, True, -0.0, 0.0, 0, (1, 2), (1.0, 2), (1, 2, 3), (7,), ("a", (1, 2)),
          ("a", (1.0, 2.0)), "a", "é", float("nan"), (Odd(),), 7]
s = set()
d = {}
for i, p in enumerate(probes):
    s.add(p)
    d[p] = i
print(len(s), len(d), sorted(d.values()))
K.eqs = 0
print([(p in s, p in d) for p in [1, 0, (1.0, 2.0), ("a", (1, 2.0)), (7,), (Odd(),), 7.0]])
print("eqs", K.eqs)
n = float("nan")
print(n in {n}, (n,) in {(n,)}, {(1, n): 1}.get((1, n)))
counted("setdefault absent", lambda: {}.setdefault(K(1), 0))
counted("setdefault present", lambda: {K(1): 2}.setdefault(K(1), 0))
