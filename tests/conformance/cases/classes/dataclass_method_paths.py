# The generated methods on the paths they take: positional calls with defaults, keywords,
# factories, many fields, fields behind properties and hooks, slots, frozen and derived classes.
from dataclasses import dataclass, field


@dataclass(order=True)
class Wide:
    a: int
    b: int = 1
    c: int = 2
    d: int = 3
    e: int = 4
    f: int = 5
    g: int = 6
    h: int = 7
    i: int = 8
    j: int = 9


w, v = Wide(0), Wide(0, j=10)
print(w, w == v, w < v, v > w, w <= Wide(0), sorted([v, w]) == [w, v])


@dataclass
class Many:
    f0: int = 0; f1: int = 1; f2: int = 2; f3: int = 3; f4: int = 4; f5: int = 5
    f6: int = 6; f7: int = 7; f8: int = 8; f9: int = 9; f10: int = 10; f11: int = 11
    f12: int = 12; f13: int = 13; f14: int = 14; f15: int = 15; f16: int = 16


print(Many(*range(20, 37)) == Many(*range(20, 37)), Many(5).f16, Many(1, 2, 3).f2)
for bad in [lambda: Many(*range(18)), lambda: Wide(), lambda: Wide(1, a=2), lambda: Wide(q=1)]:
    try:
        bad()
    except TypeError as e:
        print("TypeError:", e)


@dataclass
class Logged:
    x: int
    y: list = field(default_factory=list)

    def __setattr__(self, name, value):
        print("set", name, value)
        object.__setattr__(self, name, value)


print(Logged(1), Logged(2, [3]))


@dataclass(order=True)
class Shown:
    x: int

    def __post_init__(self):
        print("post", self.x)


class Derived(Shown):
    @property
    def x(self):
        print("read x")
        return self._x

    @x.setter
    def x(self, v):
        self._x = v * 10


a, b = Derived(1), Derived(2)
print(a < b, a == b, repr(a))


@dataclass(frozen=True, slots=True)
class Point:
    x: float
    y: float = 0.0


p = Point(1.5)
print(p, hash(p) == hash(Point(1.5, 0.0)), p == Point(1.5), p != Point(2))
try:
    p.x = 3
except Exception as e:
    print(type(e).__name__, e)


@dataclass
class Missing:
    x: int
    y: int


m = Missing(1, 2)
del m.y
try:
    m == Missing(1, 2)
except AttributeError as e:
    print("AttributeError:", e)
nan = float("nan")
print(Missing(nan, 1) == Missing(nan, 1), Missing(1, 2) == (1, 2), Missing(1, 2) != Missing(1, 3))


def rebuild(self, name, value):
    object.__setattr__(self, name, value)
    if name == "x":
        dataclass(Again)


@dataclass
class Again:
    x: int
    y: int

    __setattr__ = rebuild


print(Again(1, 2))
