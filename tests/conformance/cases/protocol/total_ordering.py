# functools.total_ordering derives the orderings a class lacks from its root method.
from functools import total_ordering


def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


calls = []


@total_ordering
class Lt:
    def __init__(self, x):
        self.x = x

    def __lt__(self, other):
        calls.append("lt")
        return self.x < other.x if isinstance(other, Lt) else NotImplemented

    def __eq__(self, other):
        calls.append("eq")
        return isinstance(other, Lt) and self.x == other.x

    def __repr__(self):
        return f"Lt({self.x})"


show(lambda: (Lt(1) <= Lt(1), Lt(2) > Lt(1), Lt(1) >= Lt(2), Lt(1) > Lt(1)))
print(calls)
calls.clear()
show(lambda: Lt(1) >= Lt(0))
print(calls)
show(lambda: (sorted([Lt(3), Lt(1), Lt(2)]), max(Lt(1), Lt(4)), min([Lt(5), Lt(2)])))
show(lambda: Lt(1) <= 5)
show(lambda: Lt(1) > "a")


class Base:
    def __init__(self, x):
        self.x = x

    def __ge__(self, other):
        return self.x >= other.x


@total_ordering
class Inherits(Base):
    pass


show(lambda: (Inherits(1) < Inherits(2), Inherits(2) <= Inherits(2), Inherits(3) > Inherits(2)))


@total_ordering
class OnlyLe:
    def __init__(self, x):
        self.x = x

    def __le__(self, other):
        return self.x <= other.x

    def __repr__(self):
        return f"OnlyLe({self.x})"


show(lambda: sorted([OnlyLe(2), OnlyLe(1), OnlyLe(3)]))
show(lambda: (min(OnlyLe(2), OnlyLe(1)), OnlyLe(1) > OnlyLe(0)))


@total_ordering
class Gt:
    def __init__(self, x):
        self.x = x

    def __gt__(self, other):
        if isinstance(other, int):
            return self.x > other
        return self.x > other.x and "yes"


show(lambda: (Gt(1) < Gt(2), Gt(3) <= Gt(2), Gt(3) >= Gt(3), 5 < Gt(9), Gt(1) >= 0))


class Sub(Lt):
    pass


show(lambda: (Sub(1) < Sub(2), Sub(2) >= Lt(3), Lt(2) <= Sub(2)))


def no_root():
    @total_ordering
    class Plain:
        pass


show(no_root)
