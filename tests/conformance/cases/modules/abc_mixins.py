# Classes deriving from collections.abc get the mixin methods built on their abstract ones.
from collections.abc import Mapping, MutableMapping, MutableSequence, MutableSet, Sequence, Set


class Frozen(Mapping):
    def __init__(self, d):
        self._d = dict(d)
    def __getitem__(self, k):
        return self._d[k]
    def __iter__(self):
        return iter(self._d)
    def __len__(self):
        return len(self._d)


m = Frozen({"a": 1, "b": 2})
print(m.get("a"), m.get("z"), m.get("z", 0), "a" in m, "z" in m, len(m))
print(list(m.keys()), list(m.items()), list(m.values()), ("a", 1) in m.items(), 2 in m.values())
print(m == {"a": 1, "b": 2}, m == {"a": 1}, m != {"a": 2, "b": 2}, m == [1], isinstance(m, Mapping))


class Store(MutableMapping):
    def __init__(self):
        self._d = {}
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


s = Store()
s.update({"x": 1}, y=2)
s.update([("z", 3)])
print(s.setdefault("x", 9), s.setdefault("w", 4), s.pop("y"), s.pop("nope", None), dict(s.items()))
print(s.popitem(), len(s))
s.clear()
print(len(s), s.get("x"))
try:
    s.pop("gone")
except KeyError as e:
    print("KeyError", e)


class Row(Sequence):
    def __init__(self, *items):
        self._items = items
    def __getitem__(self, i):
        return self._items[i]
    def __len__(self):
        return len(self._items)


r = Row(1, 2, 3, 2)
print(list(r), list(reversed(r)), 2 in r, 9 in r, r.index(2), r.index(2, 2), r.count(2))
try:
    r.index(9)
except ValueError:
    print("ValueError")


class Stack(MutableSequence):
    def __init__(self):
        self._items = []
    def __getitem__(self, i):
        return self._items[i]
    def __setitem__(self, i, v):
        self._items[i] = v
    def __delitem__(self, i):
        del self._items[i]
    def __len__(self):
        return len(self._items)
    def insert(self, i, v):
        self._items.insert(i, v)


st = Stack()
st.append(1)
st.extend([2, 3, 4])
st += [5]
st.reverse()
print(list(st), st.pop(), st.pop(0))
st.remove(3)
print(list(st))


class Bag(MutableSet):
    def __init__(self, items=()):
        self._items = set(items)
    def __contains__(self, v):
        return v in self._items
    def __iter__(self):
        return iter(sorted(self._items))
    def __len__(self):
        return len(self._items)
    def add(self, v):
        self._items.add(v)
    def discard(self, v):
        self._items.discard(v)


b = Bag([1, 2, 3])
print(sorted(b & {2, 3, 4}), sorted(b | {9}), sorted(b - {1}), sorted(b ^ {3, 4}))
print(b <= {1, 2, 3, 4}, b < {1, 2, 3}, b == {1, 2, 3}, b.isdisjoint({7}), isinstance(b, Set))
b |= {5}
b -= {1}
b.remove(2)
print(list(b))

try:
    Frozen()
except TypeError as e:
    print("TypeError", e)
