# Copying a dict never compares its keys (they are distinct already) nor hashes them again;
# merging into a dict that has keys uses the stored hashes and compares on collisions.
from collections import defaultdict


class Key:
    def __init__(self, n):
        self.n = n

    def __hash__(self):
        print("hash", self.n)
        return 1

    def __eq__(self, other):
        print("eq", self.n, other.n)
        return self.n == other.n

    def __repr__(self):
        return f"K{self.n}"


d = {Key(1): 1, Key(2): 2, Key(3): 3}
print("built")
ways = [
    ("copy", lambda: d.copy()),
    ("dict", lambda: dict(d)),
    ("dict kw", lambda: dict(d, x=1)),
    ("star", lambda: {**d}),
    ("star twice", lambda: {**d, **d}),
    ("or", lambda: d | {}),
    ("or right", lambda: {} | d),
    ("update empty", lambda: {}.update(d)),
    ("update full", lambda: {Key(0): 0}.update(d)),
    ("fromkeys", lambda: dict.fromkeys(d)),
    ("defaultdict", lambda: defaultdict(int, d)),
    ("defaultdict copy", lambda: defaultdict(int, d).copy()),
]
for label, make in ways:
    print(label)
    print(make())


def ior():
    e = {}
    e |= d
    return e


print("ior")
print(ior())

s = {Key(1), Key(2)}
print("set built")
for label, make in [("set copy", lambda: s.copy()), ("set", lambda: set(s)),
                    ("frozenset", lambda: frozenset(s)), ("union", lambda: set() | s)]:
    print(label)
    print(make())
