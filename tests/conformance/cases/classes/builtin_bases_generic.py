# Classes deriving from generic builtin and collections types are generic too: cls[...] is an
# alias that prints as CPython's. Other bases stay unsubscriptable.
import collections


class L(list):
    pass


class D(dict):
    pass


class T(tuple):
    pass


class S(set):
    pass


class FS(frozenset):
    pass


class DQ(collections.deque):
    pass


class DD(collections.defaultdict):
    pass


class OD(collections.OrderedDict):
    pass


class C(collections.Counter):
    pass


class Sub(L):
    pass


for cls in (L, D, T, S, FS, DQ, DD, OD, C, Sub):
    print(cls[int], repr(cls[str, int]))
print(T[int, ...], L[L[int]], D[str, L[int]], L[int] == L[int], L[int] == list[int])
print(collections.deque[int], collections.OrderedDict[str, int], collections.Counter[str])
print(collections.defaultdict[str, list[int]])


def f(a: L[int]) -> D[str, L[int]]:
    pass


print(f.__annotations__)


class Own(list):
    def __class_getitem__(cls, item):
        return ("own", cls.__name__, item)


print(Own[int])


class I(int):
    pass


class Text(str):
    pass


for cls in (I, Text):
    try:
        cls[int]
    except TypeError as e:
        print(e)
print(collections.deque[int]([1], 2), collections.Counter[str]("aab"))
print(collections.defaultdict[str, int](int), collections.OrderedDict[str, int](a=1))
