import collections
import copy
import dataclasses
import typing
from typing import Any

for t in [int, str, bytes, list, tuple, dict, set, frozenset, range, collections.deque,
          collections.OrderedDict, collections.defaultdict, collections.Counter]:
    print(t.__name__, hasattr(t, "__class_getitem__"))
print(repr(list.__class_getitem__).split(" at ")[0])
print(list.__class_getitem__(int), dict.__class_getitem__((str, int)), tuple.__class_getitem__((int, ...)))
print(collections.deque.__class_getitem__(int), collections.Counter.__class_getitem__(str))
print(collections.OrderedDict.__class_getitem__((str, int)), set.__class_getitem__(int) == set[int])
try: list.__class_getitem__()
except TypeError as e: print(e)

P = collections.namedtuple("P", "x y", defaults=[1])
print(P.__new__.__defaults__, P.__new__.__doc__, P.__new__.__name__, P.__new__.__qualname__)
Q = collections.namedtuple("Q", "a")
print(Q.__new__.__defaults__, Q.__new__.__doc__)
class T(typing.NamedTuple):
    a: int
    b: str = "s"
    c: float = 1.0
print(T.__new__.__defaults__, T.__new__.__doc__, T.__new__.__qualname__)
print(P(5), P.__new__(P, 2, 3))

def show(r):
    print(r[:-1], type(r[-1]).__name__, list(r[-1]))
show(collections.deque([1]).__reduce__())
show(collections.deque([1, 2], 3).__reduce_ex__(4))
class D(collections.deque): pass
d = D([1]); show(d.__reduce__()); d.a = 1; show(d.__reduce__())
o = collections.OrderedDict(a=1); show(o.__reduce__()); show(o.__reduce_ex__(2))
class O(collections.OrderedDict): pass
x = O(b=2); x.z = 3; show(x.__reduce__())
d = collections.deque([1,2,3], 5); d.__init__([9]); print(d)
d = collections.deque([1,2,3], 5); d.__init__(); print(d)
d = collections.deque([1,2,3]); d.__init__(maxlen=1); print(d)
o = collections.OrderedDict(a=1); o.__init__([("b", 2)], c=3); print(o)
try: d.__init__(1,2,3)
except TypeError as e: print(e)
try: d.__init__([1], -1)
except ValueError as e: print(e)
try: o.__reduce_ex__()
except TypeError as e: print(e)
print(copy.copy(collections.deque([1, 2], 4)), copy.deepcopy(O(k=[1])))
try: collections.deque().__reduce__(1)
except TypeError as e: print(e)

print(type(Any), type(Any).__name__, repr(Any), type(Any) is type(Any))
print(type(dataclasses.InitVar[int]).__name__, type(dataclasses.InitVar[int]) is dataclasses.InitVar)
