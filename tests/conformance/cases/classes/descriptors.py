class Typed:
    def __set_name__(self, owner, name):
        print("set_name", owner.__name__, name)
        self.name = "_" + name

    def __get__(self, obj, objtype=None):
        if obj is None:
            return self
        return getattr(obj, self.name, None)

    def __set__(self, obj, value):
        if not isinstance(value, int):
            raise TypeError(self.name[1:] + " must be int")
        setattr(obj, self.name, value)


class Constant:
    """A non-data descriptor: instance attributes win over it."""

    def __init__(self, v):
        self.v = v

    def __get__(self, obj, objtype=None):
        return ("constant", self.v, objtype.__name__)


class Point:
    x = Typed()
    y = Typed()
    c = Constant(7)


p = Point()
p.x = 1
p.y = 2
print(p.x, p.y, isinstance(Point.x, Typed))
try:
    p.x = "a"
except TypeError as e:
    print("TypeError:", e)
print(p.c, Point.c)
p.c = "own"
print(p.c)


class Deleting:
    def __get__(self, obj, objtype=None):
        return "got"

    def __delete__(self, obj):
        print("delete called")


class Holder:
    d = Deleting()


h = Holder()
del h.d
print(h.d)


# Functions are descriptors too: a function stored on the instance is not bound.
class Calls:
    def method(self):
        return "method"


k = Calls()
k.method = lambda: "instance attribute"
print(k.method(), Calls.method(k))
