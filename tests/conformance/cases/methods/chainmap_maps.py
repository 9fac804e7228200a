# ChainMap.maps is the chain's own list: changes made through it are the chain's.
from collections import ChainMap

c = ChainMap({1: 2})
c.maps.append({3: 4})
print(3 in c, c[3], len(c), c.maps)
c.maps[0] = {5: 6}
print(c, list(c), bool(c))
c.maps = [{7: 8}]
print(c, c.get(7), c.parents)
c.maps.insert(0, {})
c["k"] = "v"
print(c.maps)

# A chain holding itself stops at the recursion limit instead of looping.
c = ChainMap({1: 2})
c.maps.append(c)
for op in (len, list, lambda m: m == {1: 2}, lambda m: 9 in m, lambda m: m[9]):
    try:
        print(op(c))
    except (RecursionError, KeyError) as e:
        print(type(e).__name__)

# A chain with no maps: reads find nothing, writes have no map to go to.
e = ChainMap()
e.maps.clear()
print(len(e), 1 in e, bool(e), e.get(1))
for op in (lambda: e.__setitem__(1, 2), lambda: e.__delitem__(1), e.copy, e.popitem):
    try:
        op()
    except (IndexError, KeyError) as err:
        print(type(err).__name__, err)

c = ChainMap({1: 2})
c.maps.append(c)
print(repr(c))
