# dict and set methods.
d = {"a": 1}
print(d.get("a"), d.get("z", 0), d.setdefault("b", []), d.pop("a"), d.pop("a", None))
d.update([("x", 1)], y=2)
d.update(d)
keys = d.keys()
d["z"] = 3
print(d, keys, list(d.items()), d.popitem(), dict.fromkeys("ab", 0))
s = {1, 2, 3}
s.add(4)
s.discard(9)
print(s.union([5], "a") == {1, 2, 3, 4, 5, "a"}, s.intersection([3, 1, 7]), s - {1})
print(s.symmetric_difference([1, 9]), s.issubset(range(10)), s.isdisjoint([7]))
s.intersection_update([1, 2])
print(s, frozenset([1, 2]).union([3]))
for bad in [lambda: s.add([]), lambda: set().pop(), lambda: {}.popitem()]:
    try:
        bad()
    except (TypeError, KeyError) as e:
        print(type(e).__name__, e)
