class Point:
    """A point."""
    dims = 2

    def __init__(self, x, y=0):
        self.x = x
        self.y = y

    def norm2(self):
        return self.x * self.x + self.y * self.y

    def shift(self, dx, *, dy=0):
        self.x += dx
        self.y += dy
        return self


p = Point(3, 4)
print(p.x, p.y, p.norm2(), p.dims, Point.dims)
print(Point.__name__, Point.__qualname__, Point.__doc__, Point.__module__)
print(p.shift(1, dy=2).norm2())
m = p.norm2
print(m())
print(Point.norm2(p))
print(type(p) is Point, isinstance(p, Point), isinstance(3, Point))


class Counter:
    n = 0

    def bump(self):
        self.n += 1
        return self.n


c = Counter()
print(c.__doc__, c.__module__, Point(1).__doc__)
print(c.bump(), c.bump(), Counter.n, c.n)
Counter.n = 10
print(Counter().n, c.n)
del c.n
print(c.n)
try:
    del c.n
except AttributeError as e:
    print("AttributeError:", e)
try:
    c.missing
except AttributeError as e:
    print("AttributeError:", e)
try:
    Counter.missing
except AttributeError as e:
    print("AttributeError:", e)

for args in [(), (1, 2, 3), (1,)]:
    try:
        Point(*args)
    except TypeError as e:
        print("TypeError:", e)
try:
    Point(1, z=2)
except TypeError as e:
    print("TypeError:", e)


class Bad:
    def __init__(self):
        return 1


try:
    Bad()
except TypeError as e:
    print("TypeError:", e)


class Empty:
    pass


try:
    Empty(1)
except TypeError as e:
    print("TypeError:", e)


def make():
    k = 5

    class Local:
        v = k

        def get(self):
            return k + self.v

    return Local


L = make()
print(L().get(), L.__qualname__)
A1 = make()
print(A1 is L, isinstance(L(), A1))


class Outer:
    class Inner:
        pass

    y = 1
    z = [y + i for i in range(1)] if False else y * 2


print(Outer.Inner.__qualname__, Outer.z)
