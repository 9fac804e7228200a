# json: instances of list, tuple and dict subclasses are read as CPython's encoder reads a
# container that is not exactly a builtin one: a sequence through its own iterator, a dict
# through its items() once its dict has entries; with an indent (the pure-Python encoder) after
# their truth, pairs unpacked as a loop unpacks them.
import json
from collections import Counter, OrderedDict, defaultdict


class Walked(list):
    def __iter__(self):
        print("Walked iter")
        return iter([9, "nine"])


class Empty(list):
    def __iter__(self):
        return iter([])

    def __len__(self):
        return 1


class Falsy(list):
    def __len__(self):
        return 0


class Pairs(tuple):
    def __iter__(self):
        return iter([7, [8]])


class Items(dict):
    def items(self):
        print("Items items")
        return [("x", 1), ("b", [2])]


class Nothing(dict):
    def items(self):
        return []

    def __len__(self):
        return 1


class Triples(dict):
    def items(self):
        return [(1, 2, 3)]


class Repeated(dict):
    def items(self):
        return [("b", 1), ("a", 2), ("a", 1)]


class Plain(list):
    pass


class PlainDict(dict):
    pass


class OwnCounter(Counter):
    def items(self):
        return [("z", 0)]


class Ordered(OrderedDict):
    pass


values = [
    Walked([1, 2]), Empty(), Empty([5]), Falsy([1]), Pairs((1, 2)), Items(a=1), Items(),
    Nothing(), Nothing(a=1), Repeated(a=1), Plain([1, [2]]), PlainDict(a=Plain([3])),
    OwnCounter("ab"), Ordered(b=1, a=2), defaultdict(int, a=1), [Walked(), {"k": Pairs()}],
]
for v in values:
    for options in ({}, {"indent": 1}, {"sort_keys": True}, {"indent": 2, "sort_keys": True}):
        try:
            print(type(v).__name__, options, repr(json.dumps(v, **options)))
        except (TypeError, ValueError) as e:
            print(type(v).__name__, options, type(e).__name__, e)
for bad in (Triples(a=1),):
    for options in ({}, {"indent": 1}):
        try:
            print(json.dumps(bad, **options))
        except (TypeError, ValueError) as e:
            print(type(e).__name__, e)

looped = Plain([1])
looped.append(looped)
cyclic = PlainDict()
cyclic["self"] = cyclic
for v in (looped, cyclic):
    try:
        json.dumps(v)
    except ValueError as e:
        print(e)
