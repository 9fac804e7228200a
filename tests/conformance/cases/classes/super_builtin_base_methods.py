# super() and the builtin types' own methods called on instances of their subclasses: in-place
# operators hand back the instance, other results are plain values unless the class wraps them.
class D(dict):
    def __delitem__(self, k): print("del", k); super().__delitem__(k)
    def pop(self, k, *d): print("pop", k); return super().pop(k, *d)
    def keys(self): return sorted(super().keys())
    def __iter__(self): return iter(sorted(super().__iter__()))
    def __len__(self): return super().__len__() * 10
    def __eq__(self, o): return super().__eq__(o)
    def __hash__(self): return 7
    def __getattribute__(self, name):
        return super().__getattribute__(name)
    def __setattr__(self, k, v):
        super().__setattr__(k, v)
d = D(b=2, a=1)
del d["b"]; d["z"] = 0
print(d.pop("z"), d.pop("q", None), d.keys(), list(d), len(d), d == {"a": 1}, hash(d), d)
d.note = "n"; print(d.note)
class I(int):
    def __str__(self): return "I:" + super().__str__()
    def __format__(self, spec): return "<" + super().__format__(spec) + ">"
    def __lt__(self, o): return super().__lt__(o)
    def __bool__(self): return super().__bool__()
    def __hash__(self): return super().__hash__()
    def __neg__(self): return I(super().__neg__())
    def __truediv__(self, o): return super().__truediv__(o)
    def __radd__(self, o): return ("radd", super().__radd__(o))
i = I(5)
print(str(i), f"{i:03d}", i < 7, bool(I(0)), hash(i), -i, type(-i).__name__, i / 2, 1 + i)
class S(str):
    def __len__(self): return super().__len__() + 1
    def __getitem__(self, k): return S(super().__getitem__(k))
    def __contains__(self, x): return super().__contains__(x.lower())
    def __add__(self, o): return S(super().__add__(o))
    def split(self, *a): return [S(p) for p in super().split(*a)]
    def __mod__(self, o): return S(super().__mod__(o))
s = S("hello world")
print(len(s), s[0], type(s[0]).__name__, "HELLO" in s, type(s + "!").__name__, s.split(), type(s.split()[0]).__name__, S("%d!") % 3)
class L(list):
    def __iadd__(self, o): print("iadd"); return super().__iadd__(o)
    def __add__(self, o): return L(super().__add__(o))
    def __mul__(self, n): return L(super().__mul__(n))
    def __reversed__(self): return super().__reversed__()
    def extend(self, it): super().extend(x for x in it if x)
    def insert(self, i, x): super().insert(i, -x)
    def __lt__(self, o): return super().__lt__(o)
l = L([1]); l += [2]; l.extend([0, 3]); l.insert(0, 9)
print(l, type(l).__name__, l + [5], type(l + [5]).__name__, l * 2, list(reversed(l)), L([1]) < L([2]))
print(int.__add__(I(2), 3), list.__len__(L([1, 2])), dict.__getitem__(D(a=1), "a"), str.upper(S("x")), str.__new__(S, "q"), type(str.__new__(S, "q")).__name__, int.__repr__(I(3)), float.__repr__(2.5), list.append, dict.get(D(a=3), "a"))
class F(float):
    def __round__(self, n=None): return ("round", super().__round__(n))
    def __int__(self): return super().__int__() + 100
    def __abs__(self): return F(super().__abs__())
print(round(F(2.567), 1), int(F(3.9)), abs(F(-2.0)), type(abs(F(-2.0))).__name__)
class T(tuple):
    def __contains__(self, x): return super().__contains__(x) or x == "any"
    def count(self, x): return super().count(x) * 100
    def __add__(self, o): return T(super().__add__(o))
t = T((1, 2, 2)); print("any" in t, 2 in t, t.count(2), t + (3,), type(t + (3,)).__name__, t.index(2))
from collections import OrderedDict, defaultdict, Counter, deque
class LRU(OrderedDict):
    def __init__(self, cap):
        super().__init__()
        self.cap = cap
    def __getitem__(self, k):
        v = super().__getitem__(k)
        self.move_to_end(k)
        return v
    def __setitem__(self, k, v):
        super().__setitem__(k, v)
        self.move_to_end(k)
        if len(self) > self.cap:
            self.popitem(last=False)
c = LRU(2); c["a"] = 1; c["b"] = 2; c["a"]; c["c"] = 3
print(list(c), c)
class DD(defaultdict):
    def __missing__(self, k):
        print("missing", k)
        return super().__missing__(k)
dd = DD(int); dd["x"] += 1; print(dd)
class C2(Counter):
    def most(self): return super().most_common(1)
print(C2("aab").most(), C2("ab") + C2("b"))
class Q(deque):
    def append(self, x): super().append(x * 2)
q = Q([1]); q.append(2); print(q, type(q).__name__)
class L(list): pass
class S(set):
    def __ior__(self, o): return super().__ior__(o)
l = L([1])
print(list.__iadd__(l, [2]) is l, l.__iadd__([3]) is l, l.__imul__(2) is l, l)
s = S({1}); s |= {2}; print(type(s).__name__, sorted(s))
class D(dict):
    def __ior__(self, o): return super().__ior__(o)
d = D(a=1); d |= {"b": 2}; print(type(d).__name__, d)
