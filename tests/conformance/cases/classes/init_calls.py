# Instance creation through a plain __init__: what it returns, the binding errors of its
# arguments, an exception it raises, and defaults and keywords reaching it.


class Returns:
    def __init__(self, value):
        self.value = value
        return value


class Point:
    def __init__(self, x, y=0, *, label="p"):
        self.x, self.y, self.label = x, y, label


class Fails:
    def __init__(self):
        raise ValueError("in init")


print(Returns(None).value)
for make in [
    lambda: Returns(5),
    lambda: Returns(),
    lambda: Point(),
    lambda: Point(1, 2, 3),
    lambda: Point(1, z=2),
    lambda: Fails(),
]:
    try:
        print(make())
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)
p = Point(1, label="q")
print(p.x, p.y, p.label, vars(Point(3, 4)))
