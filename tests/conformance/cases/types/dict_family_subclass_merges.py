# Merges between the dict family and classes deriving from dict and defaultdict that override
# how they are read or stored: `|` in both orders, `|=`, update(), the constructors, `**`,
# copy(). Each override logs when it runs, so the trace shows which of them the operation calls.
from collections import Counter, OrderedDict, defaultdict


TRACE = []


def log(*parts):
    TRACE.append(":".join(map(str, parts)))


def keys(self):
    log("keys")
    return ["z", "a"]


def iter_(self):
    log("iter")
    return iter(["z", "a"])


def getitem(self, k):
    log("getitem", k)
    return 90 + len(k)


def items(self):
    log("items")
    return [("a", 7), ("z", 8)]


def setitem(self, k, v):
    log("setitem", k, v)
    super(type(self), self).__setitem__(k, v * 2 if isinstance(v, int) else v)


OVERRIDES = {
    "plain": {},
    "keys": {"keys": keys},
    "iter": {"__iter__": iter_},
    "getitem": {"__getitem__": getitem},
    "items": {"items": items},
    "setitem": {"__setitem__": setitem},
    "keys_getitem": {"keys": lambda self: (log("keys"), ["z"])[1],
                     "__getitem__": lambda self, k: (log("getitem", k), 50)[1]},
}
BASES = [dict, OrderedDict, defaultdict, Counter]
SUBCLASSED = [dict, defaultdict]


def make(cls):
    return cls(int, {"a": 1, "z": 2}) if issubclass(cls, defaultdict) else cls({"a": 1, "z": 2})


def plain(base):
    return defaultdict(int, {"q": 5, "a": 3}) if base is defaultdict else base({"q": 5, "a": 3})


def updated(x, y):
    x.update(y)
    return x


def ior(x, y):
    x |= y
    return x


def iadd(x, y):
    x += y
    return x


def isub(x, y):
    x -= y
    return x


def iand(x, y):
    x &= y
    return x


OPERATIONS = [
    ("L | R", lambda l, r: l | r),
    ("R | L", lambda l, r: r | l),
    ("L.__ior__(R)", lambda l, r: l.__ior__(r)),
    ("L.update(R)", lambda l, r: updated(l, r)),
    ("{**L, **R}", lambda l, r: {**l, **r}),
    ("L |= R", lambda l, r: ior(l, r)),
    ("R |= L", lambda l, r: ior(r, l)),
    ("R.__ior__(L)", lambda l, r: r.__ior__(l)),
]
# Counter's own operators, where either operand is a Counter.
COUNTING = [
    ("L += R", lambda l, r: iadd(l, r)),
    ("R += L", lambda l, r: iadd(r, l)),
    ("R -= L", lambda l, r: isub(r, l)),
    ("R &= L", lambda l, r: iand(r, l)),
    ("L & R", lambda l, r: l & r),
    ("R + L", lambda l, r: r + l),
    ("R - L", lambda l, r: r - l),
]
ALONE = [
    ("dict(R)", dict),
    ("OrderedDict(R)", OrderedDict),
    ("Counter(R)", Counter),
    ("defaultdict(int, R)", lambda r: defaultdict(int, r)),
    ("{**R}", lambda r: {**r}),
    ("R.copy()", lambda r: r.copy()),
    ("dict.fromkeys(R)", dict.fromkeys),
    ("list(R)", list),
    ("f(**R)", lambda r: (lambda **kw: kw)(**r)),
]


def show(tag, run):
    TRACE.clear()
    try:
        v = run()
        shown = " ".join(f"{k}={x}" for k, x in v.items()) if hasattr(v, "items") else v
        text = f"{type(v).__name__} {shown}"
    except Exception as e:
        text = f"! {type(e).__name__} {e}"
    print(" ", tag, text, "|", " ".join(TRACE) if TRACE else "-")


classes = [base for base in SUBCLASSED]
for base in SUBCLASSED:
    for name, methods in OVERRIDES.items():
        classes.append(type(f"{base.__name__}_{name}", (base,), dict(methods)))
    classes.append(type(f"{base.__name__}_sub2", (classes[-6],), {
        "__getitem__": lambda self, k: (log("sub2 getitem", k), super(type(self), self).__getitem__(k))[1]}))

for cls in classes:
    print(cls.__name__)
    for tag, run in ALONE:
        show(tag, lambda: run(make(cls)))
    for base in BASES:
        print(" with", base.__name__)
        counting = base is Counter or issubclass(cls, Counter)
        for tag, run in OPERATIONS + (COUNTING if counting else []):
            show(tag, lambda: run(plain(base), make(cls)))
