import typing
from collections import Counter, OrderedDict, defaultdict, deque


class Recent(OrderedDict):
    def touch(self, key):
        self.move_to_end(key)


r = Recent(a=1, b=2)
r["c"] = 3
r.touch("a")
print(r, list(r), isinstance(r, OrderedDict), isinstance(r, dict), issubclass(Recent, dict))
print(r == {"c": 3, "b": 2, "a": 1}, r.popitem(), dict(r), len(r))


class Groups(defaultdict):
    def add(self, key, value):
        self[key].append(value)


g = Groups(list)
g.add("x", 1)
g.add("x", 2)
print(g, g.default_factory, g["y"], sorted(g), isinstance(g, defaultdict))


class Tally(Counter):
    def top(self):
        return self.most_common(1)[0]


t = Tally("aabbbc")
t.update("a")
print(t, t.top(), t["zz"], t + Counter("a"), type(t + Counter("a")).__name__, t.total())


class Window(deque):
    def __init__(self, items, size):
        super().__init__(items, maxlen=size)


w = Window([1, 2, 3], 3)
w.append(4)
print(w, w.maxlen, w.popleft(), list(w), len(w), 3 in w, w[0])


class Names(typing.List[str]):
    def shout(self):
        return [n.upper() for n in self]


n = Names(["ann"])
n.append("bob")
print(n, n.shout(), isinstance(n, list))


class Registry(dict[str, int]):
    pass


print(Registry(a=1), isinstance(Registry(), dict))

for bases in [(list, dict), (int, str), (list, ValueError)]:
    try:
        type("X", bases, {})
    except TypeError as e:
        print("TypeError:", e)
try:
    class Flag(bool):
        pass
except TypeError as e:
    print("TypeError:", e)


class Both(OrderedDict, dict):
    pass


print(Both(a=1), isinstance(Both(), OrderedDict))


class Seq(tuple):
    pass


class Num(int):
    pass


class Bag(set):
    pass


def bad_item_store():
    s = Seq((1,))
    s[0] = 2


def bad_item_delete():
    del Bag()[0]


# Errors name the class whose instance was used, as CPython's do.
for attempt in [lambda: Registry(1), lambda: Num("x"), lambda: int.__new__(str), lambda: int.__new__(Names),
                lambda: list.append(Registry(), 1), lambda: Names([1]).nope, lambda: Names.nope,
                lambda: Registry()["k"], lambda: Names()[3], lambda: Num(3)[0], lambda: len(Num(3)),
                lambda: hash(Registry()), bad_item_store, bad_item_delete, lambda: iter(Num(1)),
                lambda: 1 in Num(1)]:
    try:
        print(attempt())
    except Exception as e:
        print(type(e).__name__, e)
