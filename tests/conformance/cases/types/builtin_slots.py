# Attribute, length, iteration and membership slots of builtin kinds, and the errors of the
# kinds that lack them.
import math
from collections import ChainMap, Counter, deque


def show(f):
    try:
        print(f())
    except Exception as e:
        print(type(e).__name__, e)


def store(target, name):
    try:
        setattr(target, name, 1)
    except Exception as e:
        print(type(e).__name__, e)


it = [1, 2].__iter__()
for f in [
    lambda: [next(it), list(it), list({1: 2}.__iter__()), list(deque([3]).__iter__())],
    lambda: [[].__len__(), [1, 2].__contains__(2), {1: 2}.__getitem__(1), (1).__add__(2)],
    lambda: [hasattr([], "__len__"), hasattr(5, "__len__"), hasattr("a", "__iter__"), hasattr(5, "__iter__")],
    lambda: [hasattr({}, "__setitem__"), hasattr((), "__setitem__"), hasattr(frozenset(), "add")],
    lambda: [(5).real, (5).imag, (5).numerator, (5).denominator, (1.5).real, (1 + 2j).imag],
    lambda: (5).foo,
    lambda: [].foo,
    lambda: None.foo,
    lambda: [len(deque([1, 2])), len(Counter(a=5)), len(ChainMap({1: 2}, {1: 3, 2: 4}))],
    lambda: len(iter([])),
    lambda: len(5),
    lambda: [list(ChainMap({1: 2}, {3: 4, 1: 0})), list(Counter("abca")), list(reversed({1: 2, 3: 4}))],
    lambda: [list(reversed({1: 2}.items())), list(reversed(deque([1, 2]))), list(iter({1: 2}.values()))],
    lambda: reversed({1, 2}),
    lambda: iter(5),
    lambda: [1 in [1.0], "a" in "cab", b"a" in b"abc", 97 in b"abc", [1] in [[1]], [1] in (1,)],
    lambda: 300 in b"abc",
    lambda: "a" in b"abc",
    lambda: [1] in {1},
    lambda: 1 in 5,
    lambda: len(math),
    lambda: math[0],
    lambda: 1 in math,
    lambda: math + 1,
    lambda: [1] + math,
]:
    show(f)
for target, name in [([1], "foo"), (5, "real"), ({}, "keys"), ((1,), "count"), (deque(), "maxlen"), (range(3), "start")]:
    store(target, name)


class Plain:
    pass


class Meta(type):
    def __iter__(cls):
        return iter([1, 2])


class Listed(metaclass=Meta):
    pass


print(1 in Listed, 3 in Listed)
for f in [lambda: len(Plain), lambda: Plain[0], lambda: Plain + 1, lambda: Plain < Plain, lambda: 1 in Plain]:
    show(f)


def mutate(container, change):
    try:
        for _ in container:
            change()
        print(container)
    except RuntimeError as e:
        print(e)


d = {1: 2}
mutate(d, lambda: d.setdefault(len(d) + 1, 0))
s = {1}
mutate(s, lambda: s.add(len(s) + 1))
q = deque([1, 2])
mutate(q, lambda: q.append(1))
c = Counter(a=1)
mutate(c, lambda: c.update("b"))
