class Point:
    __slots__ = ("x", "y")

    def __init__(self, x, y):
        self.x = x
        self.y = y


p = Point(1, 2)
p.x = 10
print(p.x, p.y)
try:
    p.z = 3
except AttributeError as e:
    print("AttributeError:", e)


class Point3(Point):
    __slots__ = ("z",)


q = Point3(1, 2)
q.z = 3
print(q.x, q.z)
try:
    q.w = 4
except AttributeError as e:
    print("AttributeError:", e)


class Open(Point):
    pass


o = Open(1, 2)
o.anything = 5
print(o.anything)


class WithDict:
    __slots__ = ("a", "__dict__")


w = WithDict()
w.a = 1
w.b = 2
print(w.a, w.b)


class Single:
    __slots__ = "only"


s = Single()
s.only = 1
try:
    s.other = 2
except AttributeError as e:
    print("AttributeError:", e)
try:
    del Single().only
except AttributeError as e:
    print("AttributeError:", e)
try:

    class Clash:
        __slots__ = ("v",)
        v = 1

except ValueError as e:
    print("ValueError:", e)
