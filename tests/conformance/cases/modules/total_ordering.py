# functools.total_ordering completes the orderings from the one a class defines.
from functools import total_ordering


@total_ordering
class Version:
    def __init__(self, n):
        self.n = n

    def __eq__(self, other):
        return self.n == other.n

    def __lt__(self, other):
        return self.n < other.n

    def __repr__(self):
        return f"V{self.n}"


@total_ordering
class Desc:
    def __init__(self, n):
        self.n = n

    def __eq__(self, other):
        return self.n == other.n

    def __ge__(self, other):
        return self.n <= other.n


a, b = Version(1), Version(2)
print(a < b, a > b, a <= b, a >= b, a <= Version(1), a >= Version(1), sorted([b, a, Version(0)]))
x, y = Desc(1), Desc(2)
print(x > y, x < y, x <= y, x >= y, max([x, y]).n)


class Plain:
    pass


try:
    total_ordering(Plain)
except ValueError as e:
    print("ValueError", e)
