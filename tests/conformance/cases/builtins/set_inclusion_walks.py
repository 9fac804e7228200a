# Inclusion, disjointness and equality of sets, dict views and Counters: which operand is walked,
# how much of an iterator is read, and what a comparison that changes a walked operand does.
import collections

d = {1: "a", 2: "b", 3: [1]}
s = {1, 2}
it = iter([1, 2, 3, 4])
print(s.issubset(it), list(it))
it = iter([1, 5, 2, 6])
print(s.issuperset(it), list(it))
it = iter([7, 1, 8, 9])
print(s.isdisjoint(it), list(it))
print(s.issubset(d), s.issubset(d.keys()), s.issuperset(d.keys()), s.isdisjoint([5, 6]))
print(s <= d.keys(), d.keys() >= s, d.keys() <= s, s < d.keys(), d.keys() > s, s == d.keys())
print(d.keys() == frozenset({1, 2, 3}), d.keys() != frozenset({1, 2, 3}))
print({(1, "a")} <= d.items(), d.items() <= {(1, "a")}, {(1, "a"), 5, (1, 2, 3)} <= d.items())
print({(1, 2): 0}.keys() == {1: 2}.items(), {1: 2}.items() == {(1, 2): 0}.keys())
print({1: 2}.items() == {(1, 2)}, {(1, 2)} == {1: 2}.items(), {1: 2}.keys() == [1])
print({1: 2}.keys() == {1: 3}.keys(), {1: 2}.items() == {1: 3}.items())
for bad in [lambda: s.issubset([[1]]), lambda: s.issuperset([[1]]), lambda: s.isdisjoint([[1]]),
            lambda: d.items() <= {1}, lambda: {(1, 2)} <= {1: [2]}.keys(),
            lambda: {1: [2]}.items() <= {(1, 2)}, lambda: {(1, (2, [3]))} <= {1: 2}.keys()]:
    try:
        print(bad())
    except TypeError as e:
        print("TypeError", e)


class Clears:
    def __init__(self, victim):
        self.victim = victim

    def __hash__(self):
        return 1

    def __eq__(self, other):
        self.victim.clear()
        return False


t = set()
u = {Clears(t), Clears(t)}
for label, walk in [("<=", lambda: t <= u), ("issubset", lambda: u.issubset(t)),
                    ("isdisjoint", lambda: t.isdisjoint(u)), ("issuperset", lambda: t.issuperset(u)),
                    ("==", lambda: u == t)]:
    t.update({Clears(t), Clears(t)})
    print(label, walk(), len(t))

a = collections.Counter(a=1, b=0)
b = collections.Counter(a=1)
print(a == b, b == a, a == collections.Counter(a=1, c=1), collections.Counter() == collections.Counter(x=0))


class Grows:
    __hash__ = None

    def __eq__(self, other):
        grown["z%d" % len(grown)] = 1
        return True


grown = collections.Counter(a=Grows(), b=Grows())
try:
    print(grown == collections.Counter(a=1, b=1))
except RuntimeError as e:
    print("RuntimeError", e)
