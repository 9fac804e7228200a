# Names displayed in a tuple stored into as many attributes: the values first, then each target's
# object and store in turn, stopping at the first that fails.
class A:
    @property
    def guarded(self):
        return self._g
    @guarded.setter
    def guarded(self, v):
        if v is None:
            raise ValueError("no None")
        self._g = v
def fill(a, p, q):
    a.x, a.y = p, q
    return a.x, a.y
a = A()
print([fill(a, i, str(i)) for i in range(3)])
def swap(a):
    x, y = a.x, a.y
    a.x, a.y = y, x
    return a.x, a.y
print(swap(a))
def broken(a, p):
    a.x, b.y = p, p
try:
    broken(a, 99)
except NameError as e:
    print("NameError", e, a.x)
def unbound(a):
    a.x, a.y = p, 1
    p = 2
try:
    unbound(a)
except UnboundLocalError as e:
    print("UnboundLocalError", e)
def guard(a, v):
    a.x, a.guarded, a.y = v, v, v
for v in [5, None]:
    try:
        guard(a, v)
        print(a.x, a.guarded, a.y)
    except ValueError as e:
        print("ValueError", e, a.x, a.y)
e = ValueError()
e.p, e.q = a, e
print(e.p is a, e.q is e)
try:
    (1).x, a.y = a, a
except AttributeError as exc:
    print("AttributeError", exc)
t = (1, 2)
try:
    t.real, a.y = a, a
except AttributeError as exc:
    print("AttributeError", exc)
