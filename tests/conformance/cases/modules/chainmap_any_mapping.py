# ChainMap reads and writes each of its maps through that map's own protocol.
from collections import ChainMap, Counter, OrderedDict, UserDict, defaultdict
from collections.abc import Mapping, MutableMapping


class K:
    pass


MappingProxyType = type(vars(K))


class M(Mapping):
    def __init__(self, d):
        self._d = dict(d)
    def __getitem__(self, k):
        return self._d[k]
    def __iter__(self):
        return iter(self._d)
    def __len__(self):
        return len(self._d)


class MM(MutableMapping):
    def __init__(self, d=()):
        self._d = dict(d)
    def __getitem__(self, k):
        return self._d[k]
    def __setitem__(self, k, v):
        self._d[k] = v
    def __delitem__(self, k):
        del self._d[k]
    def __iter__(self):
        return iter(self._d)
    def __len__(self):
        return len(self._d)
    def __repr__(self):
        return f"MM({self._d!r})"


class E(dict):
    def __missing__(self, key):
        return 42


class D(dict):
    def __getitem__(self, k):
        return "D:" + str(k)
    def __contains__(self, k):
        return k == "zz"
    def __iter__(self):
        return iter(["i1", "i2"])


def attempt(f):
    try:
        return f()
    except Exception as e:
        return f"{type(e).__name__}: {e}"


def show(label, c, keys):
    print(label, [attempt(lambda k=k: c[k]) for k in keys], [k in c for k in keys])
    print("  ", attempt(lambda: list(c)), attempt(lambda: len(c)), attempt(lambda: bool(c)))
    print("  ", attempt(lambda: list(c.items())), attempt(lambda: list(c.values())))
    print("  ", attempt(lambda: dict(c)), attempt(lambda: c.get("a", "dflt")))


dd = defaultdict(int, b=2)
maps = [
    ("user mapping", ChainMap(M({"a": 1}), UserDict(c=3)), ["a", "c", "q"]),
    ("missing", ChainMap(E(), {"y": 0}), ["y", "x"]),
    ("overrides", ChainMap(D(a=1)), ["a", "zz"]),
    ("counter first", ChainMap(Counter(), {"a": 1}), ["a"]),
    ("ordered", ChainMap(OrderedDict(z=1, a=2), {"m": 3}), ["z", "m"]),
    ("proxy", ChainMap(MappingProxyType({"p": 1}), {"a": 2}), ["p", "a"]),
    ("nested", ChainMap(ChainMap(M({"a": 1})), {"b": 2}), ["a", "b"]),
    ("mutable user", ChainMap(MM({"a": 1}), {"b": 2}), ["a", "b"]),
]
for label, c, keys in maps:
    show(label, c, keys)

# A defaultdict answers a lookup by making the value; iterating does not.
c = ChainMap(dd, {"a": 1})
print(list(c), dict(dd), c["a"], dict(dd), list(c.values()), dict(dd))
print(ChainMap(defaultdict(list)).setdefault("k", 5))

# Writes go to the first map through its own protocol.
ro = ChainMap(M({"a": 1}))
for f in (lambda: ro.__setitem__("z", 5), lambda: ro.__delitem__("a"), lambda: ro.pop("a"),
          lambda: ro.popitem(), lambda: ro.clear(), lambda: ro.update(z=1),
          lambda: ro.setdefault("z", 1), lambda: ro.copy()):
    print(attempt(f))
w = ChainMap(MM({"a": 1}), {"b": 2})
w["z"] = 5
del w["a"]
print(w, attempt(lambda: w.__delitem__("b")), w.pop("z"), attempt(lambda: w.pop("b")))
w.update({"u": 1}, v=2)
w.setdefault("b", 7)
print(w.popitem(), attempt(lambda: w.copy()), w.new_child(), w.parents)
w.clear()
print(w, attempt(lambda: w.popitem()), bool(w))
print(attempt(lambda: ChainMap(UserDict(a=1)).copy()))

# A dict subclass overriding __setitem__ / __delitem__ sees the chain's writes.
class Loud(dict):
    def __setitem__(self, k, v):
        print("set", k, v)
        super().__setitem__(k, v * 10)
    def __delitem__(self, k):
        print("del", k)
        raise KeyError("nope")
lc = ChainMap(Loud())
lc["x"] = 1
lc.update(y=2)
print(lc, attempt(lambda: lc.__delitem__("x")))

# Maps that are no mappings raise CPython's errors.
for bad in (5, None, [1, 2], "ab"):
    c = ChainMap(bad)
    print(repr(c), attempt(lambda: c["a"]), attempt(lambda: c[0]), attempt(lambda: "a" in c),
          attempt(lambda: list(c)), attempt(lambda: len(c)), attempt(lambda: c.__setitem__(0, 1)))

# Equality and union with any mapping.
u = ChainMap(M({"a": 1}), {"b": 2})
print(u == {"a": 1, "b": 2}, u == M({"a": 1, "b": 2}), u == ChainMap({"b": 2, "a": 1}), u == [1])
print(attempt(lambda: u | {"c": 3}), attempt(lambda: {"c": 3} | u), attempt(lambda: M({"c": 3}) | u))
print(attempt(lambda: ChainMap({"x": 1}) | M({"c": 3})), attempt(lambda: u | 5))
iu = ChainMap({"a": 0})
iu |= M({"q": 1})
print(iu, attempt(lambda: ChainMap(M({})).__ior__({"a": 1})))

# The views read the chain through its lookup.
v = ChainMap(E(a=1), M({"b": 2}))
print(list(v.keys()), list(v.items()), ("b", 2) in v.items(), ("b", 42) in v.items(), 42 in v.values())

# The chain's truth is any(maps): each map's own __bool__ or __len__, errors included.
class BadLen(dict):
    def __len__(self):
        raise ValueError("no len")
print(bool(ChainMap(M({}))), bool(ChainMap(UserDict())), bool(ChainMap(M({}), {})), not ChainMap(M({1: 2})))
print("yes" if ChainMap(M({}), UserDict()) else "no", bool(ChainMap([], "", 0)), bool(ChainMap([], 1)))
print(attempt(lambda: bool(ChainMap(BadLen()))), ChainMap(M({})).__bool__(), ChainMap(M({1: 2})).__bool__())
itself = ChainMap()
itself.maps.append(itself)
print(attempt(lambda: bool(itself)).split(":")[0], bool(ChainMap({1: 2}, itself)))

# An items view unpacks any pair as `key, value = item` does; other values fail to unpack.
pairs = ChainMap({"a": 1}, M({"b": 2}))
for item in (["a", 1], "ab", iter(("b", 2)), ("b", 2), 5, ("a",), ("a", 1, 2)):
    print(attempt(lambda: item in pairs.items()))

# update() reads a Mapping by iterating it, anything else with keys() by that method, and each
# value as other[key], whatever the first map is.
class Loud(M):
    def __getitem__(self, k):
        print("Loud get", k)
        return "loud"

    def __iter__(self):
        print("Loud iter")
        return iter(self._d)

    def keys(self):
        print("Loud keys")
        return list(self._d)


class Overriding(dict):
    def __getitem__(self, k):
        print("Overriding get", k)
        return "over"


class KeysOnly:
    def keys(self):
        print("KeysOnly keys")
        return ["q"]

    def __getitem__(self, k):
        print("KeysOnly get", k)
        return 9

    def __iter__(self):
        return iter(["never"])


for other in (Loud({"a": 1}), Overriding(b=2), KeysOnly(), [("p", 1)], 5, [(1, 2, 3)]):
    for first in ({}, MM()):
        up = ChainMap(first, {})
        print(attempt(lambda: up.update(other, kw=3)), dict(up.maps[0]))

# bool() asks each map its truth in turn (any(maps)); len() walks the maps from the first.
class Sized(M):
    def __init__(self, name, d):
        super().__init__(d)
        self.name = name

    def __iter__(self):
        print(self.name, "iter")
        return iter(self._d)

    def __len__(self):
        print(self.name, "len")
        return len(self._d)


for maps in ((Sized("empty", {}),), (Sized("empty", {}), {}),
             (Sized("one", {"a": 1}), Sized("two", {"a": 0, "b": 2})), ()):
    print(bool(ChainMap(*maps)), len(ChainMap(*maps)))
looped = ChainMap({})
looped.maps.append(looped)
try:
    bool(looped)
except RecursionError as exc:
    print(type(exc).__name__, len(ChainMap({1: 2}, ChainMap({3: 4}, {1: 5}))))
