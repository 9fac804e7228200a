# Dict views compare as CPython's do: each element tested by the other side's own membership,
# so the values of items views are compared, never hashed.
d = {"a": [1, 2], "b": {"x": 1}}
e = {"a": [1, 2], "b": {"x": 1}, "c": 3}
print(d.items() <= e.items(), d.items() < e.items(), e.items() > d.items(), e.items() >= d.items(), d.items() >= e.items())
print(d.keys() <= e.keys(), d.keys() < {"a", "b", "z"}, {"a"} < d.keys(), d.keys() == {"a", "b"}, {"a", "b"} == d.keys())
print({"a": 1}.items() <= {("a", 1), ("b", 2)}, {("a", 1)} < {"a": 1, "b": 2}.items(), {"a": 1}.items() == {("a", 1)})
print({1: 2}.keys() == {1: 3}.keys(), {1: 2}.items() == {1: 3}.items(), {(1, 2): 0}.keys() <= {1: 2}.items())
print(d.keys() != e.keys(), d.items() != d.items(), {1: 2}.items() != {(1, 2)})
try: print(d.items() <= {("a", 1)})
except TypeError as ex: print("TE", ex)
from collections import OrderedDict
print(OrderedDict(a=1).items() == {"a": 1}.items(), OrderedDict(a=1).keys() <= {"a": 0}.keys())
