# dict() and update() of a zip over lists and tuples, which read them in place: the pairs, the
# iterators' state after, and lists that a key's __eq__ changes while the dict is built.
class Key:
    def __init__(self, v, grow=None):
        self.v, self.grow = v, grow

    def __hash__(self):
        return hash(self.v)

    def __eq__(self, other):
        if self.grow is not None:
            self.grow.append(("grown", len(self.grow)))
        return self.v == getattr(other, "v", other)

    def __repr__(self):
        return f"Key({self.v})"


print(dict(zip(["a", "b", "a", "c"], (1, 2, 3, 4))), dict(zip((1, 1.0, True, 2), "wxyz")))
for a, b in (([1, 2, 3], "xy"), ([1, 2, 3], [5, 6, 7, 8]), ((1, 2), [5, 6, 7])):
    ia, ib = iter(a), iter(b)
    print(dict(zip(ia, ib)), list(ia), list(ib))
z = zip([1, 2, 3], [4, 5, 6])
print(next(z), dict(z), dict(z))
keys = ["k0", "k1"] * 700 + [str(i) for i in range(1500)]
d = dict(zip(keys, range(10**4)))
print(len(d), d["k0"], d["k1"], d["1499"], list(d)[:4])
grow = []
grow += [Key(1, grow), Key(2), Key(1), "after"]
print(dict(zip(grow, [2.5, None, "v", (1,), 7, 8])), grow)
vals = [10, 20, 30]
ks = [Key("a", vals), Key("a"), "b", "c"]
print(dict(zip(ks, vals)), vals)
for bad in ([[1], 2], [1, {}]):
    try:
        dict(zip(bad, [3, 4]))
    except TypeError as e:
        print("TypeError", e)
d = {i: i for i in range(20)}
for i in range(18):
    del d[i]
d.update(zip(range(40), "abcdefghijklmnopqrstuvwxyz" * 2))
print(len(d), list(d.items())[:3], list(d.items())[-2:])
import collections

o = collections.OrderedDict(x=0)
o.update(zip("ab", [1, 2]))
c = collections.Counter("aab")
c.update(dict(zip("ab", (5, 5))))
dd = collections.defaultdict(list, zip("pq", "rs"))
print(o, c, dd)
