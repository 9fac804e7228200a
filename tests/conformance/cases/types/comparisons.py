# Comparisons across kinds: CPython's TypeError texts in operand order, exact int and float
# comparison, nested containers that call their elements' __eq__ (identity first).
import datetime as dt
from collections import Counter, deque
from dataclasses import dataclass, field
from decimal import Decimal
from fractions import Fraction


def show(f):
    try:
        print(f())
    except Exception as e:
        print(type(e).__name__, e)


for f in [
    lambda: 1 > "a",
    lambda: "a" >= 1,
    lambda: [1] < (1,),
    lambda: (1,) > [1],
    lambda: {1} < [1],
    lambda: [1] >= {1},
    lambda: {1: 2} < {1: 2},
    lambda: None > 0,
    lambda: 1j < 1,
    lambda: b"a" < "a",
    lambda: memoryview(b"a") < b"b",
    lambda: deque([1]) < deque(["a"]),
    lambda: Counter() < 1,
    lambda: (1, "a") < (1, 2),
    lambda: [1, [2]] < [1, [2, "x"]],
    lambda: dt.date(2020, 1, 1) < 5,
    lambda: dt.datetime(2020, 1, 1) < dt.datetime(2020, 1, 1, tzinfo=dt.timezone.utc),
    lambda: Decimal("NaN") < 1,
    lambda: Decimal("Infinity") < "a",
    lambda: [b"a" < bytearray(b"b"), bytearray(b"a") >= b"a", memoryview(b"a") == b"a"],
    lambda: [2**53 + 1 == 2.0**53, 2**53 + 1 > 2.0**53, float(2**53) == 2**53 + 1],
    lambda: [2**1000 > 1e308, -(2**1000) < -1e308, 2**1024 < float("inf"), 10**400 == float("inf")],
    lambda: [float("nan") < 1, 1 < float("nan"), [float("nan")] < [1]],
    lambda: [Fraction(1, 3) == 1 / 3, Fraction(1, 2) == 0.5, Decimal("0.1") == 0.1],
    lambda: [Decimal("1.0") == 1, Decimal(1) < Fraction(3, 2), Decimal("-Infinity") < -(10**100)],
    lambda: [range(0) == range(5, 5), range(0, 3, 2) == range(0, 4, 2), range(1, 2) == range(1, 3, 5)],
    lambda: [dt.datetime(2020, 1, 1) == dt.datetime(2020, 1, 1, tzinfo=dt.timezone.utc)],
    lambda: [dt.date(2020, 1, 1) == dt.datetime(2020, 1, 1), dt.timedelta(1) < dt.timedelta(2)],
]:
    show(f)

a = []
a.append(a)
b = []
b.append(b)
show(lambda: a == b)
c = [1]
print(c == c, c < c, c <= c, [c] == [c])


class Loud:
    def __init__(self, n):
        self.n = n

    def __eq__(self, o):
        print("eq", self.n, getattr(o, "n", o))
        return isinstance(o, Loud) and self.n == o.n

    __hash__ = None


x = Loud(1)
print([x] == [x], [x] == [Loud(1)], (Loud(1), 2) == (Loud(1), 3))
print({1: Loud(2)} == {1: Loud(2)}, deque([Loud(3)]) == deque([Loud(3)]))


class Yes:
    def __eq__(self, o):
        return True


print([Yes()] == [5], [5] == [Yes()], (5,) == (Yes(),), {1: 5} == {1: Yes()}, [Yes()] != [5])


class Text:
    def __eq__(self, o):
        return "yes"


print([Text()] == [5], Text() == 5, Text() != 5)


class Raises:
    def __eq__(self, o):
        raise KeyError("k")


show(lambda: [Raises()] == [1])


class Declines:
    def __eq__(self, o):
        return NotImplemented


y = Declines()
print(y == y, [y] == [y], [Declines()] == [Declines()], y != y)


@dataclass
class D:
    a: int
    b: int = field(compare=False, default=0)


class Q:
    pass


print(D(1, 2) == D(1, 3), D(1) == D(2), D(1) == (1,), [D(1)] == [D(1)], Q() == Q(), [Q()] == [Q()])
