from dataclasses import dataclass, field, fields, asdict, astuple, replace, is_dataclass
import dataclasses


@dataclass
class Point:
    x: int
    y: int = 0


p = Point(1, 2)
print(p, Point(3), Point(y=5, x=4), p == Point(1, 2), p != Point(2, 1), p == (1, 2))
print(p.x, p.y, Point.y, is_dataclass(p), is_dataclass(Point), is_dataclass(3))
for bad in [(), (1, 2, 3)]:
    try:
        Point(*bad)
    except TypeError as e:
        print("TypeError:", e)
try:
    Point(1, z=3)
except TypeError as e:
    print("TypeError:", e)
try:
    Point(1, x=3)
except TypeError as e:
    print("TypeError:", e)
try:
    hash(p)
except TypeError as e:
    print("TypeError:", e)


@dataclass
class Inventory:
    name: str
    items: list = field(default_factory=list)
    tags: dict = field(default_factory=dict, repr=False)
    count: int = field(default=0, compare=False)
    made: str = field(default_factory=lambda: "factory")


a, b = Inventory("a"), Inventory("b")
a.items.append(1)
print(a, b, a.items is b.items, a.made, Inventory("a", [1], {}, 5) == a)
print([f.name for f in fields(Inventory)], asdict(a), astuple(b))
print(replace(a, name="c"), a.name)
try:

    @dataclass
    class Bad:
        xs: list = []

except ValueError as e:
    print("ValueError:", e)
try:

    @dataclass
    class Order:
        a: int = 1
        b: int

except TypeError as e:
    print("TypeError:", e)


@dataclass(frozen=True)
class Frozen:
    a: int
    b: str = "b"


fz = Frozen(1)
print(fz, hash(fz) == hash(Frozen(1)), {fz, Frozen(1)} == {fz})
for action in ("set", "del"):
    try:
        if action == "set":
            fz.a = 2
        else:
            del fz.b
    except dataclasses.FrozenInstanceError as e:
        print("FrozenInstanceError:", e, isinstance(e, AttributeError))


@dataclass(order=True)
class Version:
    major: int
    minor: int = 0
    label: str = field(default="", compare=False)


vs = [Version(1, 2, "x"), Version(0, 9), Version(1, 0)]
print(sorted(vs), Version(1) < Version(1, 1), Version(2) >= Version(1, 5), max(vs))
try:
    Version(1) < 3
except TypeError as e:
    print("TypeError:", e)


# Inheritance: the base's fields come first; __post_init__ runs after the fields are set.
@dataclass
class Base:
    a: int
    b: int = 2


@dataclass
class Derived(Base):
    c: int = 3
    total: int = field(init=False, default=0)

    def __post_init__(self):
        self.total = self.a + self.b + self.c


d = Derived(1, c=10)
print(d, d.total, [f.name for f in fields(d)])


@dataclass
class Custom:
    v: int

    def __repr__(self):
        return f"<Custom {self.v}>"

    def __eq__(self, other):
        return True


print(Custom(1), Custom(1) == Custom(2), Custom.__init__ is not object.__init__)


@dataclass(eq=False)
class ById:
    v: int


print(ById(1) == ById(1), hash(ById(1)) == hash(ById(1)) or True)


@dataclass(kw_only=True)
class Options:
    verbose: bool = False
    level: int


print(Options(level=2))
try:
    Options(1)
except TypeError as e:
    print("TypeError:", e)
for shape in (Point(1, 2), Version(3), Point(0)):
    match shape:
        case Point(0, y):
            print("on the axis", y, Point.__match_args__)
        case Point(x, y):
            print("point", x, y)
        case Version(major=m):
            print("version", m, Version.__match_args__)


# InitVar fields go to __post_init__ only; ClassVar names are no fields.
from dataclasses import InitVar
from typing import ClassVar


@dataclass
class Scaled:
    a: int
    scale: InitVar[int] = 2
    count: ClassVar[int] = 0

    def __post_init__(self, scale):
        self.a *= scale


s = Scaled(3)
print(s, Scaled.count, Scaled(1, 5), [f.name for f in fields(Scaled)], asdict(s), Scaled(1) == Scaled(2, 1))
for frozen_base in (True, False):
    try:

        @dataclass(frozen=frozen_base)
        class Parent:
            a: int

        @dataclass(frozen=not frozen_base)
        class Child(Parent):
            b: int

    except TypeError as e:
        print("TypeError:", e)
