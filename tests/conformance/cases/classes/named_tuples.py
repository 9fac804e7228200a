from typing import NamedTuple, List, Optional


class Point(NamedTuple):
    x: int
    y: int = 0
    kind = "point"

    def norm1(self):
        return abs(self.x) + abs(self.y)

    @property
    def doubled(self):
        return Point(self.x * 2, self.y * 2)

    @classmethod
    def origin(cls):
        return cls(0)

    @staticmethod
    def label():
        return "P"


p = Point(3, -4)
print(p, p.x, p[0], p[-1], p[:1], len(p), list(p), p.norm1(), p.doubled, Point.origin())
print(Point.label(), Point.kind, Point._fields, Point._field_defaults, Point(x=1))
a, b = p
print(a, b, p == (3, -4), p != Point(3, 4), p < Point(4, 0), sorted([Point(2), Point(1, 5)]))
print(hash(p) == hash((3, -4)), {p: 1}[Point(3, -4)], isinstance(p, tuple), isinstance(p, Point))
print(p._replace(y=9), p._asdict(), p)
print(Point._make([7, 8]), p._make(range(2)))
try:
    Point._make([1])
except TypeError as e:
    print("TypeError:", e)
for attempt in (lambda: Point(), lambda: Point(1, 2, 3), lambda: Point(1, z=2),
                lambda: p._replace(z=1), lambda: setattr(p, "x", 5), lambda: setattr(p, "q", 5)):
    try:
        attempt()
    except (TypeError, ValueError, AttributeError) as e:
        print(type(e).__name__, e)
try:

    class Bad(NamedTuple):
        a: int = 1
        b: int

except TypeError as e:
    print("TypeError:", e)
for name in ("_replace", "__init__"):
    try:
        if name == "_replace":

            class Over(NamedTuple):
                a: int

                def _replace(self):
                    pass

        else:

            class Over(NamedTuple):
                a: int

                def __init__(self):
                    pass

    except AttributeError as e:
        print("AttributeError:", e)


class Row(NamedTuple):
    name: str
    tags: List[str]
    note: Optional[str] = None


print(Row("r", ["t"]), Row.__annotations__["name"])
match Point(5, 6):
    case Point(a, b):
        print("matched", a, b, Point.__match_args__)
try:
    from typing import ClassVar

    class Limited(NamedTuple):
        a: int
        limit: ClassVar[int] = 9

except TypeError as e:
    print("TypeError:", e)
