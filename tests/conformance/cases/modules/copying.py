# copy.copy and copy.deepcopy: shared and cyclic parts, containers of every kind, instances
# with and without __copy__ and __deepcopy__.
import copy
from collections import Counter, OrderedDict, defaultdict, deque


class A:
    def __init__(self):
        self.x = [1]


class Custom:
    def __init__(self, v):
        self.v = v

    def __copy__(self):
        return Custom(self.v + 1)

    def __deepcopy__(self, memo):
        return Custom(self.v * 10)


a = A()
b, c = copy.copy(a), copy.deepcopy(a)
print(b.x is a.x, c.x is a.x, c.x, type(c).__name__)
inner = [1]
outer = [inner, inner, (inner, 2), {"k": inner}]
deep = copy.deepcopy(outer)
print(deep, deep[0] is deep[1], deep[2][0] is deep[0], deep[3]["k"] is deep[0], deep[0] is inner)
cyclic = [1]
cyclic.append(cyclic)
cc = copy.deepcopy(cyclic)
print(cc, cc[1] is cc, cc is not cyclic)
t = (1, "a", (2,))
print(copy.deepcopy(t) is t, copy.copy(t) is t, copy.copy(inner) is inner, copy.copy(inner) == inner)
dd = defaultdict(list, a=[1])
d2 = copy.deepcopy(dd)
d2["a"].append(2)
d2["b"].append(3)
print(dd, d2)
print(copy.copy(Counter("aab")), copy.deepcopy(OrderedDict(x=[1])), copy.deepcopy(deque([[1]], maxlen=3)))
print(copy.copy({1, 2}), copy.deepcopy(frozenset({(1,)})), copy.copy(bytearray(b"ab")))
print(copy.copy(Custom(1)).v, copy.deepcopy(Custom(2)).v, copy.deepcopy([Custom(3)])[0].v)
