# Which __eq__ calls a container comparison makes: a tuple compares its common items before
# the lengths, a list, deque or dict of another length is unequal at once, and items views
# compare values without hashing them.
from collections import deque


class Loud:
    def __init__(self, n):
        self.n = n

    def __eq__(self, other):
        print("eq", self.n, getattr(other, "n", other))
        return self.n == getattr(other, "n", other)

    __hash__ = None


class Boom:
    def __eq__(self, other):
        raise ValueError("boom")


cases = [
    ("tuple longer", lambda: (Loud(1), Loud(2)) == (Loud(1),)),
    ("tuple shorter", lambda: (Loud(1),) != (Loud(1), Loud(2))),
    ("tuple first differs", lambda: (Loud(1), Loud(2)) == (Loud(3),)),
    ("tuple order", lambda: (Loud(1), Loud(2)) < (Loud(1),)),
    ("list longer", lambda: [Loud(1), Loud(2)] == [Loud(1)]),
    ("list same length", lambda: [Loud(1), Loud(2)] == [Loud(1), Loud(5)]),
    ("deque longer", lambda: deque([Loud(1), Loud(2)]) == deque([Loud(1)])),
    ("dict value", lambda: {1: Loud(1)} == {1: Loud(1)}),
    ("dict length", lambda: {1: Loud(1)} == {1: Loud(1), 2: 2}),
    ("items views", lambda: {1: Loud(1)}.items() == {1: Loud(1)}.items()),
    ("tuple raises", lambda: (Boom(), 1) == (Boom(),)),
    ("list raises", lambda: [Boom(), 1] == [Boom()]),
]
for label, compare in cases:
    try:
        print(label, compare())
    except ValueError as e:
        print(label, "ValueError", e)

same = Loud(7)
print((same,) == (same,), [same] == [same], {1: same} == {1: same})

d = {"a": [1, 2], "b": {"x": 1}}
print(d.items() == {"a": [1, 2], "b": {"x": 1}}.items())
print(d.items() == {"a": [1, 2], "b": {"x": 2}}.items())
print(d.items() == [("a", [1, 2]), ("b", {"x": 1})])
print({"a": 1}.items() == {("a", 1)}, {"a": 1}.items() == {("a", 2)})
print(("a", [1, 2]) in d.items(), ("zz", []) in d.items())
try:
    print(d.items() == {("a", 1), ("b", 2)})
except TypeError as e:
    print("TypeError", e)
