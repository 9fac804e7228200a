# A module's annotated simple names land in its __annotations__; attribute and subscript
# targets and function locals do not. Modules know their __name__.
import math

x: int = 1
y: "str"
z: list[int] = []
math.pi: float
d = {}
d["k"]: int = 2


class C:
    a: int


def f():
    q: int = 3
    return q


f()
print(__annotations__, C.__annotations__, d)
print(math.__name__, __name__)
