# Class hierarchies with super(), properties, class methods and keyword-heavy calls.
class Shape:
    count = 0

    def __init__(self, *, name, color="black", **extra):
        self.name = name
        self.color = color
        self.extra = extra
        Shape.count += 1

    def area(self):
        raise NotImplementedError

    def describe(self, precision=2, *, units="cm"):
        return f"{self.name} {self.color} {self.area():.{precision}f}{units}"

    @classmethod
    def unit(cls, **kwargs):
        return cls(name="unit", **kwargs)


class Rect(Shape):
    def __init__(self, width=1, height=1, **kwargs):
        super().__init__(**kwargs)
        self.width = width
        self.height = height

    def area(self):
        return self.width * self.height

    @property
    def perimeter(self):
        return 2 * (self.width + self.height)


class Square(Rect):
    def __init__(self, side=1, **kwargs):
        super().__init__(width=side, height=side, **kwargs)


class Circle(Shape):
    def __init__(self, radius=1.0, **kwargs):
        super().__init__(**kwargs)
        self.radius = radius

    def area(self):
        return 3.14159 * self.radius ** 2


def build(i, **options):
    kind = i % 3
    if kind == 0:
        return Rect(width=i % 7 + 1, height=i % 5 + 1, name=f"r{i}", **options)
    if kind == 1:
        return Square(side=i % 4 + 1, name=f"s{i}", color="red", **options)
    return Circle(radius=(i % 6) / 2 + 0.5, name=f"c{i}", tag=i)


total = 0.0
text_len = 0
for i in range(20000):
    shape = build(i, color="blue") if i % 3 == 0 else build(i)
    total += shape.area()
    if isinstance(shape, Rect):
        total += shape.perimeter
    text_len += len(shape.describe(precision=1, units="m"))
    if i % 100 == 0:
        text_len += len(Square.unit(side=2).describe())
print(round(total, 3), text_len, Shape.count, issubclass(Square, Shape), type(build(1)).__name__)
