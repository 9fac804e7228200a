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


class AttrDict(dict):
    def __getattr__(self, key):
        try:
            return self[key]
        except KeyError:
            raise AttributeError(key)

    # Methods of the builtin type bind to the instance like functions.
    __setattr__ = dict.__setitem__
    __delattr__ = dict.__delitem__


ad = AttrDict(x=1)
ad.y = 2
print(ad, ad.x, ad.y, ad.keys(), hasattr(ad, "zz"))
del ad.x
print(ad)


class Point(tuple):
    __slots__ = ()


try:
    Point((1,)).q = 1
except AttributeError as e:
    print("AttributeError:", e)


class Tagged(int):
    def __init__(self, v):
        super().__init__()
        self.orig = v


class Args(list):
    def __init__(self, *items):
        super(Args, self).__init__(items)


print(Tagged(4), Tagged(4).orig, Args(1, 2, 3), "abc".startswith((Key("x"), Key("a"))))


def keywords(**kw):
    return kw


print(keywords(**Doubling(a=1)), Shown.mro(), Args.mro())
for spec in ("", ">10"):
    try:
        print(repr(format(Shown([1]), spec)), repr(format(Key("k"), spec)), repr(format(Tagged(5), spec)))
    except TypeError as e:
        print("TypeError:", e)
