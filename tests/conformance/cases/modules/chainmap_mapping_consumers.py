# The consumers of a mapping read a ChainMap over maps of any kind through its lookup.
import copy
import json
import string
from collections import ChainMap, Counter, OrderedDict, defaultdict
from collections.abc import Mapping, MutableMapping


class M(Mapping):
    def __init__(self, d):
        self._d = dict(d)
    def __getitem__(self, k):
        return self._d[k]
    def __iter__(self):
        return iter(self._d)
    def __len__(self):
        return len(self._d)
    def __repr__(self):
        return f"M({self._d!r})"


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
        return "?"


def attempt(f):
    try:
        return f()
    except Exception as e:
        return f"{type(e).__name__}: {e}"


c = ChainMap(E(a=1), M({"b": 2}))
print(attempt(lambda: {**c}), attempt(lambda: dict(**c)), attempt(lambda: "{a} {b} {z}".format_map(c)))
print(attempt(lambda: "%(a)s %(b)s %(z)s" % c), attempt(lambda: sorted(c)), attempt(lambda: reversed(c)))
print(attempt(lambda: string.Template("$a $b $z").substitute(c)))
print(attempt(lambda: copy.copy(c)), attempt(lambda: copy.deepcopy(c)))
print(attempt(lambda: dict(c.items())), attempt(lambda: set(c.keys())), attempt(lambda: sorted(c.values(), key=str)))
print(attempt(lambda: c.keys() & {"a", "z"}), attempt(lambda: len(c.items())), attempt(lambda: repr(c.keys())))
n = ChainMap(MM({"x": 1}))
print(attempt(lambda: n.new_child(MM(), y=2)), attempt(lambda: n.new_child(M({}), y=2)))
print(attempt(lambda: ChainMap.fromkeys(M({"k": 0}), 7)), attempt(lambda: ChainMap(M({"p": 1})).parents))
k = ChainMap(Counter(a=1), {"a": 5})
k.update({"a": 2})
k |= {"a": 3}
print(k, k | {"a": 1}, {"a": 1} | k, Counter(b=1) | ChainMap({"b": 4}))
d = ChainMap(defaultdict(int), {"q": 9})
print(d["q"], d.get("r"), "r" in d, d.setdefault("s", 1), d.pop("q", "gone"), d)
print(attempt(lambda: d == {"q": 0, "s": 0}), d.maps[0])
match ChainMap(M({"t": 1})):
    case {"t": v}:
        print("matched", v)

# Builtin consumers and the chain's own dunders.
u = {}
u.update(c)
print(u, OrderedDict(c), Counter(c), defaultdict(int, c), set(c), dict.fromkeys(c))
print(attempt(lambda: "{a}-{b}".format(**c)), attempt(lambda: (lambda **k: k)(**c)))
print(attempt(lambda: json.dumps(c)), attempt(lambda: list(reversed(c.keys()))))
print(attempt(lambda: c.keys() == {"a", "b"}), attempt(lambda: c.items() - {("a", 1)}))
print(attempt(lambda: c.__getitem__("b")), attempt(lambda: c.__contains__("b")), attempt(lambda: c.__len__()))
print(attempt(lambda: list(c.__iter__())), attempt(lambda: c.get([1])), attempt(lambda: [1] in c))
s = ChainMap(M({"a": 1}))
s.maps.append(s)
print(attempt(lambda: repr(s)))
e = ChainMap({}, M({}))
print(attempt(lambda: e.popitem()), attempt(lambda: e.pop("x")), attempt(lambda: e.pop("x", 1)))
