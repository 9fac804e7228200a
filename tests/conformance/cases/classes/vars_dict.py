# vars(obj) is the instance's attribute dict itself: the same dict at each call, its changes
# the instance's and the instance's changes its own.
class P:
    def __init__(self, **kw):
        vars(self).update(kw)
p = P(a=1, b=2)
print(p.a, p.b, vars(p), vars(p) is vars(p))
v = vars(p)
v["c"] = 3
print(p.c)
p.d = 4
print(v)
p.a = 10
print(v["a"])
del p.b
print(v)
del v["c"]
print(hasattr(p, "c"), v)
v.setdefault("e", 5); print(p.e)
v.pop("e"); print(hasattr(p, "e"))
v[1] = "one"; print(v, sorted(k for k in v if isinstance(k, str)))
v.clear(); print(hasattr(p, "a"), vars(p))
p.z = 1; print(v)
v |= {"y": 2}; print(p.y)
print(v.popitem(), hasattr(p, "y"))
class Q:
    def __init__(self):
        self.x = 0
    def bump(self):
        self.x += 1
q = Q()
w = vars(q)
for _ in range(5):
    q.bump()
print(w, q.x)
w["x"] = 100
q.bump()
print(q.x, w)
import copy
q2 = copy.copy(q); q2.x = -1; print(vars(q2), w)
def make():
    o = Q()
    return vars(o)
d = make(); d["x"] = 5; print(d)
class S:
    __slots__ = ("a",)
try: vars(S())
except TypeError as e: print(e)
class R:
    pass
r = R()
vars(r)["name"] = "r"
print(r.name, getattr(r, "name"), hasattr(r, "name"))
setattr(r, "k", 1); print(vars(r))
delattr(r, "k"); print(vars(r))


class Node:
    pass


for _ in range(200):
    n = Node()
    own = vars(n)
    own["me"] = n
    own["own"] = own
kept = vars(Node())
kept["late"] = 1
print(kept)


class Failure(Exception):
    def __init__(self, message):
        super().__init__(message)
        self.code = 3


print(vars(Failure("x")), vars(ValueError("y")))
