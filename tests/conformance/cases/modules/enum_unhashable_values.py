# Members whose values cannot be hashed: an equal later value is an alias, found by comparing
# with each member made before, beside hashable values found by hash.
import enum


class Shape(enum.Enum):
    LINE = [1, 2]
    SAME_LINE = [1, 2]
    POINT = 1
    ONE = 1.0
    MAP = {"k": 1}
    SAME_MAP = {"k": 1}
    SET = {3}
    OTHER = [2]


print(list(Shape), Shape.SAME_LINE is Shape.LINE, Shape.SAME_MAP, Shape.ONE)
print(Shape([1, 2]), Shape({3}), list(Shape.__members__))
try:
    Shape([9])
except ValueError as e:
    print("ValueError", e)

Functional = enum.Enum("Functional", [("A", [1]), ("B", [1]), ("C", (1,))])
print(list(Functional), Functional.B)

try:

    @enum.unique
    class Unique(enum.Enum):
        A = [0]
        B = [0]

except ValueError as e:
    print("ValueError", e)
