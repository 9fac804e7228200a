# A ChainMap subclass's own methods run where ChainMap's code reaches them through `self`
# (update and setdefault store with self[key] = value, get reads self[key]), while pop,
# popitem, clear and |= work on maps[0] directly; fromkeys, object.__new__ and maps writes.
from collections import ChainMap

log = []


class Loud(ChainMap):
    def __setitem__(self, k, v):
        log.append(("set", k, v))
        super().__setitem__(k, v * 10)

    def __getitem__(self, k):
        log.append(("get", k))
        return super().__getitem__(k)

    def __contains__(self, k):
        log.append(("in", k))
        return super().__contains__(k)

    def __len__(self):
        log.append(("len",))
        return super().__len__()

    def __missing__(self, k):
        log.append(("missing", k))
        return -1


class KeysOnly:
    def keys(self):
        return ["k"]

    def __getitem__(self, k):
        return 7


s = Loud({"a": 1}, {"b": 2})
steps = [
    ("update mapping", lambda: s.update({"c": 3}, d=4)),
    ("update keys()", lambda: s.update(KeysOnly())),
    ("update pairs", lambda: s.update([("e", 5)])),
    ("update bad", lambda: s.update(1, 2)),
    ("update not pairs", lambda: s.update([("x",)])),
    ("setdefault new", lambda: s.setdefault("f", 6)),
    ("setdefault held", lambda: s.setdefault("a", 7)),
    ("get held", lambda: s.get("b")),
    ("get missing", lambda: s.get("zz", 0)),
    ("getitem missing", lambda: s["zz"]),
    ("pop", lambda: s.pop("e")),
    ("ior", lambda: s.__ior__({"g": 8}) is s),
    ("bool", lambda: bool(s)),
    ("bool empty", lambda: bool(Loud({}))),
    ("del", lambda: s.__delitem__("nope")),
    ("popitem", lambda: s.popitem()),
    ("maps", lambda: s.maps),
    ("fromkeys class", lambda: (type(Loud.fromkeys("xy", 0)).__name__, Loud.fromkeys("xy", 0).maps)),
    ("fromkeys chain", lambda: ChainMap({1: 1}).fromkeys("ab")),
    ("fromkeys base", lambda: ChainMap.fromkeys(range(3), "v")),
    ("fromkeys none", lambda: ChainMap.fromkeys()),
    ("fromkeys many", lambda: ChainMap.fromkeys("a", 1, 2)),
    ("clear", lambda: (s.clear(), s.maps)),
]
for label, step in steps:
    log.clear()
    try:
        got = step()
    except Exception as e:
        got = f"{type(e).__name__}: {e}"
    print(label, repr(got), log)

bare = object.__new__(Loud)
bare.maps = [{"p": 1}, {"q": 2}]
print(type(bare).__name__, bare, len(bare), bare["q"])
setattr(bare, "maps", [{"r": 3}])
print(bare, bare.maps)
plain = ChainMap({"z": 0})
plain.maps = [{"y": 1}]
print(plain, plain["y"])
