# keys(), values() and items() of a ChainMap: live views in ChainMap's order (first seen
# walking the maps from the last), with the set operations of keys and items views.
from collections import ChainMap, Counter, OrderedDict, defaultdict


def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


first = {"a": 1, "b": 2}
second = {"b": 3, "c": 4}
cm = ChainMap(first, second)
keys, values, items = cm.keys(), cm.values(), cm.items()
print(keys, values, items)
print(list(keys), list(values), list(items), len(keys), bool(keys), bool(ChainMap().items()))
first["z"] = 9
second["d"] = 5
print(list(keys), list(values), len(items))
print("z" in keys, ("b", 2) in items, ("b", 3) in items, 3 in values, 5 in values)
print(keys & {"a", "q"}, sorted(keys | {"q"}), sorted(keys - {"a"}), sorted(keys ^ {"a", "q"}))
print(sorted(items & {("a", 1), ("b", 3)}), keys <= set("abcdzq"), keys < set("abcdz"))
print(keys == set("abcdz"), keys == dict(cm).keys(), items == dict(cm).items(), keys != {"a"})
print(keys.isdisjoint(["q"]), keys.isdisjoint("qa"), items.isdisjoint([("a", 1)]))
print(type(keys).__name__, type(values).__name__, type(items).__name__, dict(items))
nested = ChainMap({"a": 1}, ChainMap({"b": 2}, {"a": 0}), OrderedDict(c=3))
print(nested.keys(), list(nested.items()), list(ChainMap(Counter("xy"), {"x": 1}, defaultdict(int, y=2)).items()))
show(lambda: reversed(keys))
show(lambda: hash(keys))
show(lambda: cm.keys(1))
show(lambda: keys.isdisjoint(1))
show(lambda: values.isdisjoint([]))
show(lambda: {}.values().isdisjoint([]))
show(lambda: {1: 2}.keys().isdisjoint([[1]]))
for k in keys:
    cm["late"] = 0
print(sorted(keys))
show(lambda: Counter.fromkeys("ab"))
print(ChainMap.fromkeys("ab", 0))
