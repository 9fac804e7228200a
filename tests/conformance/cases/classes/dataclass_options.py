# dataclasses beyond the basics: MISSING, KW_ONLY and keyword-only fields, __post_init__ with
# InitVar, slots, eq=False, unsafe_hash, frozen hashing, make_dataclass and is_dataclass.
import dataclasses
from dataclasses import KW_ONLY, MISSING, InitVar, dataclass, field, fields, make_dataclass


f = field()
print(f.default is MISSING, f.default_factory is MISSING, f.kw_only is MISSING, f.name, f.init)


@dataclass
class Point:
    x: int
    y: int = 0
    _: KW_ONLY
    label: str = "p"
    weight: int = field(default=1, repr=False)


print(Point(1, 2, label="q"), [(f.name, f.kw_only, f.default is MISSING) for f in fields(Point)])
for call in (lambda: Point(1, 2, "q"), lambda: Point()):
    try:
        call()
    except TypeError as e:
        print("TypeError:", e)


@dataclass(kw_only=True)
class Options:
    verbose: bool
    level: int = 2


@dataclass
class Mixed:
    a: int = field(kw_only=True, default=3)
    b: int = 0


print(Options(verbose=True), Mixed(5), Mixed(5, a=1))
try:
    Options(True)
except TypeError as e:
    print("TypeError:", e)


@dataclass
class Scaled:
    x: int
    scale: InitVar[int] = 2

    def __post_init__(self, scale):
        self.x *= scale
        self.doubled = self.x * 2


s = Scaled(3, 10)
print(s, s.doubled, Scaled(3), [f.name for f in fields(Scaled)])


@dataclass(slots=True)
class Slotted:
    x: int
    y: int = 3


sl = Slotted(1)
print(sl, Slotted.__slots__)
try:
    sl.z = 3
except AttributeError as e:
    print("AttributeError:", e)


@dataclass(eq=False)
class Identity:
    x: int


a = Identity(1)
print(a == Identity(1), a == a, a != Identity(1))


@dataclass(unsafe_hash=True)
class Hashed:
    x: int
    y: str = "a"


@dataclass(frozen=True)
class Frozen:
    x: int


@dataclass
class Unhashable:
    x: int


print(hash(Hashed(1)) == hash((1, "a")), {Hashed(1): 1}, hash(Frozen(2)) == hash((2,)))
print(Unhashable.__hash__)
try:
    hash(Unhashable(1))
except TypeError as e:
    print("TypeError:", e)

Pt = make_dataclass("Pt", ["x", ("y", int), ("z", int, field(default=5))])
Q = make_dataclass("Q", [("a", int)], namespace={"twice": lambda self: self.a * 2}, frozen=True)
print(Pt(1, 2), Pt(1, 2, 3), [f.name for f in fields(Pt)], Q(4).twice(), Q(4))
for bad in (["x", "x"], ["not valid"], [("a", int, 1, 2)]):
    try:
        make_dataclass("Bad", bad)
    except TypeError as e:
        print("TypeError:", e)
print(dataclasses.is_dataclass(Pt), dataclasses.is_dataclass(Pt(1, 2)), dataclasses.is_dataclass(3))
