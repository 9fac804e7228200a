# collections.UserDict, UserList and UserString, used directly and as base classes.
from collections import UserDict, UserList, UserString
import collections


class Defaults(UserDict):
    def __missing__(self, key):
        return key * 2


d = UserDict({"a": 1}, b=2)
d["c"] = 3
del d["a"]
print(d, len(d), "b" in d, d.get("x", 0), sorted(d), d == {"b": 2, "c": 3}, d.copy())
print(Defaults(x=1)["y"], d.pop("b"), d.setdefault("z", 9), d, list(d.items()))
try:
    d["missing"]
except KeyError as e:
    print("KeyError", e)
ls = UserList([3, 1, 2])
ls.append(0)
ls.sort()
print(ls, ls[1:], type(ls[1:]).__name__, ls + [9], [8] + ls, ls * 2, len(ls), 2 in ls, ls == [0, 1, 2, 3])
ls.extend(UserList([7]))
print(ls.pop(), ls.index(2), ls.count(1), ls < [5], ls.copy())
s = UserString("Hello")
print(s.upper(), type(s.upper()).__name__, s.find("l"), s + "!", s[1:3], len(s), "ell" in s, s.split("l"))
print(s == "Hello", s.replace("l", "L"), s.startswith("He"), s.zfill(7), str(s), repr(s))
print(UserDict is collections.UserDict, isinstance(d, UserDict), issubclass(Defaults, UserDict))
