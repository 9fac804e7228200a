# pprint lays out every container kind as CPython's does, at each width, depth and option.
import collections
import dataclasses
import pprint
from collections import ChainMap, Counter, OrderedDict, UserDict, UserList, UserString, defaultdict, deque

P = collections.namedtuple("P", "x y")
Empty = collections.namedtuple("Empty", "")


@dataclasses.dataclass
class Point:
    x: int
    y: list
    z: str = "zzz"
    hidden: int = dataclasses.field(default=0, repr=False)


@dataclasses.dataclass(repr=False)
class NoRepr:
    a: int


@dataclasses.dataclass
class OwnRepr:
    a: int

    def __repr__(self):
        return "OwnRepr!"


@dataclasses.dataclass
class Tree:
    name: str
    kids: list


class Sub(Point):
    pass


class MyDict(dict):
    pass


class ReprDict(dict):
    def __repr__(self):
        return "ReprDict()"


class MyList(list):
    pass


words = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa"]
values = [
    {"k%d" % i: list(range(i)) for i in range(8)},
    {i: str(i) * i for i in range(9, 0, -1)},
    list(range(40)),
    tuple(words),
    (1,),
    set(words),
    frozenset(range(25)),
    set(),
    frozenset(),
    deque(words),
    deque(range(30), maxlen=40),
    deque(),
    Counter("abracadabra" * 3),
    Counter(),
    OrderedDict((w, len(w)) for w in words),
    OrderedDict(),
    defaultdict(list, {w: [w] * 3 for w in words[:4]}),
    defaultdict(int),
    ChainMap({"a": list(range(12))}, {"b": words}),
    ChainMap(),
    UserDict({w: w.upper() for w in words[:6]}),
    UserList(words),
    UserString("text " * 30),
    P(list(range(15)), "y" * 50),
    P(1, 2),
    Empty(),
    Point(1, list(range(25))),
    Point(2, [3]),
    Sub(3, words),
    OwnRepr(2),
    Tree("root", [Tree("a", [Tree("a1", []), Tree("a2", [])]), Tree("b", words)]),
    MyDict({w: w for w in words}),
    ReprDict({1: 2}),
    MyList(words),
    "lorem ipsum dolor sit amet " * 8,
    "one\ntwo\nthree lines of text that are long enough to wrap in a narrow width\n",
    b"bytes of some length " * 6,
    bytearray(b"bytearray content " * 6),
    {"nested": {"deeper": {"deepest": [1, 2, {"x": (3, 4)}]}}, "flat": 1},
    [[1, 2, [3, 4, [5, 6, [7, 8]]]], (9, (10, (11,)))],
    {3: "c", 1: "a", 2: "b"},
    {(1, 2): [1, 2], (0, 5): [0]},
    10**20,
    [1234567, 9876543210, -1000000],
    {"floats": [1.5, 2e-10, float("inf"), -0.0], "complex": 1 + 2j, "none": None, "bools": [True, False]},
]

for width in (80, 40, 20, 1):
    print("-- width", width)
    for v in values:
        print(pprint.pformat(v, width=width))

print(pprint.pformat([NoRepr(1)]).split(" object at ")[0])

print("-- depth")
for depth in (1, 2, 3):
    for v in values[-7:-4] + [values[0], values[26], values[31]]:
        print(depth, pprint.pformat(v, depth=depth, width=30))

print("-- compact")
for v in (list(range(60)), [words] * 3, {"a": list(range(40))}, (tuple(range(30)), words)):
    print(pprint.pformat(v, compact=True, width=36))

print("-- indent")
for indent in (0, 2, 4):
    print(pprint.pformat(values[0], indent=indent, width=30))
    print(pprint.pformat([words, {"k": words}], indent=indent, width=30))

print("-- sort_dicts and underscore_numbers")
print(pprint.pformat(values[1], sort_dicts=False, width=40))
print(pprint.pformat({"b": 1, "a": 2}, sort_dicts=False))
print(pprint.pformat([10**10, -(10**7), {10**6: 12345}, 1.5, True], underscore_numbers=True))
print(pprint.pformat(10**12, underscore_numbers=True), pprint.pformat(10**12))
print(pprint.pformat(Counter("aab"), sort_dicts=False))
