from dataclasses import dataclass, field


@dataclass
class Point:
    x: int
    y: int = 0
    tags: list = field(default_factory=list)


@dataclass
class Point3(Point):
    z: int = 0


@dataclass(match_args=False)
class Opaque:
    a: int


print(Point.__match_args__, Point3.__match_args__, hasattr(Opaque, "__match_args__"))


def describe(p):
    match p:
        case Point3(x, y, _, z) if z < 0:
            return f"below {x} {y} {z}"
        case Point3(0, 0, z=z):
            return f"on the z axis at {z}"
        case Point(0, y):
            return f"on the y axis at {y}"
        case Point(x, y, [first, *_]):
            return f"tagged {first} at {x},{y}"
        case Point(x=x, y=y):
            return f"at {x},{y}"
        case Opaque(a=a):
            return f"opaque {a}"


for p in (Point3(1, 2, [], -1), Point3(0, 0, z=5), Point(0, 7), Point(1, 2, ["t"]),
          Point(3, 4), Opaque(9)):
    print(describe(p))

try:
    match Opaque(1):
        case Opaque(a):
            pass
except TypeError as e:
    print(e)
