# The class of what `+`, `*` and `|` make of deques and ChainMaps of subclasses: the deque or
# ChainMap operand whose method runs (the left one when it is of the kind) gives its class; a
# deque's copy is made by calling its class with the instance (and its maxlen), then extended or
# repeated in place, as CPython's deque does; a class whose __new__ makes no deque is refused.
from collections import ChainMap, deque


class C(ChainMap):
    pass


for r in (ChainMap({1: 2}) | C({3: 4}), C({1: 2}) | ChainMap({3: 4}), {5: 6} | C({1: 2}),
          C({1: 2}) | {5: 6}):
    print(type(r).__name__, r)


class D(deque):
    pass


class E(D):
    pass


for r in (deque([1]) + D([2]), D([1]) + deque([2]), D([1]) * 2, 2 * D([1]), D([1], 3) * 2,
          D([1]) + E([2]), E([1]) + D([2]), deque([1]) * 0):
    print(type(r).__name__, r)


class Fresh(deque):
    def __init__(self, *args):
        print("Fresh init", args)
        super().__init__()


for r in (Fresh([1]) + deque([2, 3]), Fresh([1, 2]) * 2, 3 * Fresh([4])):
    print(type(r).__name__, r)


class Bounded(deque):
    def __init__(self, *args, **kwargs):
        print("Bounded init", args, kwargs)
        super().__init__(*args, **kwargs)


print(Bounded([1], 4) + deque([2]), Bounded([1, 2], 3) * 2)


class NotADeque(deque):
    def __new__(cls, *args):
        print("new", cls.__name__, args)
        if args:
            return [1]
        return super().__new__(cls)


try:
    NotADeque() + deque([1])
except TypeError as e:
    print(e)


class OwnExtend(deque):
    def extend(self, items):
        print("own extend")


class Count(int):
    pass


print(OwnExtend([1]) + deque([5]), D([7]) * Count(2))
for a, b in ((D([1]), [2]), ([2], D([1]))):
    try:
        a + b
    except TypeError as e:
        print(e)
print(type(D([1]).__copy__()).__name__, Bounded([1], 2).__copy__(), Fresh([1]).__copy__())


class Walked(deque):
    def __iter__(self):
        return iter([7, 7])


print(D([1]) + Walked([2]), list(deque.__iter__(Walked([1]) + D([2]))), D([1]) + deque([2]))
