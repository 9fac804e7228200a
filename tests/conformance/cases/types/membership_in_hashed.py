# `key in container` and `container[key]` for dicts and sets of every kind, from sites whose
# operands are locals, module variables and literals: ints and floats equal across kinds (and
# not: 2**53 + 1 and 2.0**53, nan), hashes that collide (-1 and -2, a big int and its
# remainder), str subclasses, an __eq__ of the program met on the probe, and a dict that an
# __eq__ changes during the search.
import collections


class Same:
    def __init__(self, n):
        self.n = n

    def __hash__(self):
        return self.n

    def __eq__(self, other):
        print("eq", self.n, other)
        return other == self.n


class Name(str):
    pass


class Changer:
    def __hash__(self):
        return 1

    def __eq__(self, other):
        table.clear()
        return False


big = 2**61 + 3
containers = [
    {1: "a", "b": 2, -1: 0, 2**53 + 1: 0, 0.0: 1},
    {1.0, "b", True},
    frozenset([big, 3, Name("x")]),
    collections.Counter("bb"),
    collections.OrderedDict([(-2, 0), (5, 1)]),
    collections.defaultdict(int, {Same(7): 0}),
    {},
    set(),
]
keys = [1, -1, -2, 5, 3, 7, "b", "x", Name("b"), big, 2**61 + 2, 0, True, 1.0, 5.0, -2.0, 3.5,
        float(big), 0.0, -0.0, float("nan"), 2.0**53, 2**53 + 1]


def probe(c, k):
    return k in c, k not in c


for c in containers:
    print(type(c).__name__, [probe(c, k) for k in keys])
    print([(k in c) for k in keys if k in c], 7 in c, "b" in c, -2 not in c)

table = {Changer(): 1, 2: 3}
k = 1
print(k in table, table)
d = {i: i for i in range(40)}
for i in range(0, 40, 3):
    del d[i]
print([i for i in range(45) if i in d], [d[i + 0.0] for i in range(1, 9, 3)])
cells = {x * 2 + y * 10: x for x in range(5) for y in range(3)}
offsets = [1.0, 2.0, 10.0, 11.0, -2.0]
print([(c + o) in cells and cells[c + o] for c in cells for o in offsets][:40])
