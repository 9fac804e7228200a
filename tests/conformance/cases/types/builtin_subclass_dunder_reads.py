# Instances of classes deriving from the builtin types, each overriding one dunder method that
# logs when it runs, read by the builtins and operators: for each class, the reads whose result
# or trace differs from those of a plain subclass of the same type (the reads that meet the
# override, or that its presence changes).
import copy
import json
from collections import OrderedDict, defaultdict, deque

TRACE = []


def log(*a):
    TRACE.append(":".join(map(str, a)))


def getitem(self, k):
    log("getitem", k)
    if isinstance(k, slice):
        return [9]
    if isinstance(k, int) and k >= 3:
        raise IndexError(k)
    return 1


OVERRIDES = {
    "__iter__": lambda self: (log("iter"), iter([7, 8]))[1],
    "__getitem__": getitem,
    "__contains__": lambda self, k: (log("contains", k), True)[1],
    "__eq__": lambda self, o: (log("eq"), True)[1],
    "__hash__": lambda self: (log("hash"), 1)[1],
    "__bool__": lambda self: (log("bool"), False)[1],
    "__str__": lambda self: (log("str"), "S")[1],
    "__repr__": lambda self: (log("repr"), "R")[1],
    "__add__": lambda self, o: (log("add"), "A")[1],
    "__lt__": lambda self, o: (log("lt"), True)[1],
    "__index__": lambda self: (log("index"), 1)[1],
    "__int__": lambda self: (log("int"), 4)[1],
    "__float__": lambda self: (log("float"), 4.5)[1],
    "__format__": lambda self, fmt: (log("format", fmt), "F")[1],
    "__reversed__": lambda self: (log("reversed"), iter([6]))[1],
    "keys": lambda self: (log("keys"), [1])[1],
    "__mul__": lambda self, o: (log("mul"), "M")[1],
    "__neg__": lambda self: (log("neg"), "N")[1],
    "__abs__": lambda self: (log("abs"), "B")[1],
    "__round__": lambda self, n=None: (log("round"), "RD")[1],
}
BASES = [
    (list, [3, 1, 2]), (tuple, (3, 1, 2)), (str, "cab"), (bytes, b"cab"),
    (bytearray, bytearray(b"cab")), (dict, {3: "x", 1: "y", 2: "z"}), (set, {3, 1, 2}),
    (frozenset, frozenset({3, 1, 2})), (int, 5), (float, 2.5), (deque, [3, 1, 2]),
    (OrderedDict, {3: "x", 1: "y"}), (defaultdict, int),
]
OPS = [
    ('list(x)', lambda x: list(x)),
    ('tuple(x)', lambda x: tuple(x)),
    ('sorted(x)', lambda x: sorted(x)),
    ('len(x)', lambda x: len(x)),
    ('bool(x)', lambda x: bool(x)),
    ('str(x)', lambda x: str(x)),
    ('repr(x)', lambda x: repr(x)),
    ("f'{x}'", lambda x: f'{x}'),
    ("f'{x!r}'", lambda x: f'{x!r}'),
    ("'%s' % (x,)", lambda x: '%s' % (x,)),
    ("'{}'.format(x)", lambda x: '{}'.format(x)),
    ("format(x, '')", lambda x: format(x, '')),
    ('hash(x) == hash(x)', lambda x: hash(x) == hash(x)),
    ('x == x', lambda x: x == x),
    ('[x] == [x]', lambda x: [x] == [x]),
    ('x in [x]', lambda x: x in [x]),
    ('[x].count(x)', lambda x: [x].count(x)),
    ('1 in x', lambda x: 1 in x),
    ('x[0]', lambda x: x[0]),
    ('x[1:]', lambda x: x[1:]),
    ('min(x)', lambda x: min(x)),
    ('max(x)', lambda x: max(x)),
    ('sum(x)', lambda x: sum(x)),
    ('any(x)', lambda x: any(x)),
    ('set(x)', lambda x: set(x)),
    ('dict.fromkeys(x)', lambda x: dict.fromkeys(x)),
    ('list(reversed(x))', lambda x: list(reversed(x))),
    ('list(enumerate(x))', lambda x: list(enumerate(x))),
    ('list(zip(x))', lambda x: list(zip(x))),
    ('list(map(str, x))', lambda x: list(map(str, x))),
    ("' '.join(map(str, x))", lambda x: ' '.join(map(str, x))),
    ('-x', lambda x: -x),
    ('abs(x)', lambda x: abs(x)),
    ('round(x)', lambda x: round(x)),
    ('int(x)', lambda x: int(x)),
    ('float(x)', lambda x: float(x)),
    ('range(3)[x]', lambda x: range(3)[x]),
    ('[1,2,3][x]', lambda x: [1,2,3][x]),
    ('not x', lambda x: not x),
    ('x if x else 0', lambda x: x if x else 0),
    ('{x: 1}[x]', lambda x: {x: 1}[x]),
    ('{x}', lambda x: {x}),
    ('dict(x)', lambda x: dict(x)),
    ('{**x}', lambda x: {**x}),
    ('divmod(x, 2)', lambda x: divmod(x, 2)),
    ('type(x).__name__', lambda x: type(x).__name__),
]


def read(f):
    TRACE.clear()
    try:
        v = f()
        text = repr(v) if not isinstance(v, (set, frozenset)) else repr(sorted(v, key=repr))
    except Exception as e:
        text = "! %s %s" % (type(e).__name__, e)
    return text[:60] + " | " + (" ".join(TRACE) or "-")


for base, value in BASES:
    plain = type(base.__name__ + "_plain", (base,), {})
    for name, method in OVERRIDES.items():
        body = {name: method}
        if name == "__eq__":
            body["__hash__"] = object.__hash__
        cls = type(f"{base.__name__}_{name.strip('_')}", (base,), body)
        print(cls.__name__)
        x0 = plain(value)
        for tag, op in OPS:
            x = cls(value)
            got, want = read(lambda: op(x)), read(lambda: op(x0))
            same = got.split(" | ")[0] == want.split(" | ")[0].replace(plain.__name__, cls.__name__)
            if not same or not got.endswith("| -"):
                print(" ", tag, got)
