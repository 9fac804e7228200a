import copy
from collections import Counter, OrderedDict, defaultdict, deque


class Shown(list):
    def __repr__(self):
        return "Shown" + super().__repr__()

    def __eq__(self, other):
        return super().__eq__(other)

    __hash__ = None


print(Shown([1]), [Shown([1])] == [[1]], Shown([2]) == [2], Shown.append, Shown.__init__ is list.__init__)
loop = Shown()
loop.append(loop)
print(loop)


class Key(str):
    def __hash__(self):
        return super().__hash__()


print(sorted([Key("b"), Key("a"), "c"]), {Key("a"), "a"}, Key("x").__len__())


class Doubling(dict):
    def __setitem__(self, key, value):
        super().__setitem__(key, value * 2)


made = Doubling.fromkeys("ab", 1)
print(made, type(made).__name__)


class C(Counter):
    pass


class O(OrderedDict):
    pass


class Q(deque):
    pass


class DD(defaultdict):
    pass


# The collections types copy into their own class; list and dict copies are plain.
print(type(C("a").copy()).__name__, O(a=1).copy(), Q([1], 2).copy(), DD(int, a=1).copy())
print(type(Shown([1]).copy()).__name__, type(Doubling().copy()).__name__)

original = Shown([1, [2]])
original.tag = "t"
shallow = copy.copy(original)
deep = copy.deepcopy(original)
print(shallow, shallow.tag, shallow[1] is original[1], deep, deep[1] is original[1], type(deep).__name__)
