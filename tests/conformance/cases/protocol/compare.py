# Rich comparisons: the method's own value, reflection, != from __eq__, identity fallbacks,
# chains with short-circuit, and sorting, min and max through user methods.
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


class Five:
    def __eq__(self, other):
        return 5

    def __lt__(self, other):
        return 5


show(lambda: (Five() == 1, Five() != 1, Five() < 1, 1 > Five(), 1 == Five()))
show(lambda: bool(Five() < 1))


class NoneEq:
    def __eq__(self, other):
        return None


show(lambda: (NoneEq() == 1, NoneEq() != 1))


class OnlyNe:
    def __ne__(self, other):
        return "ne called"


a, b = OnlyNe(), OnlyNe()
show(lambda: (a != b, a == b, a == a))


class Plain:
    pass


p = Plain()
show(lambda: (p == p, p != p, p == Plain(), p == 1, 1 != p))
show(lambda: p < 1)
show(lambda: p >= p)
show(lambda: 1 < p)


class Gt:
    def __init__(self, x):
        self.x = x

    def __gt__(self, other):
        return ("gt", self.x, other if not isinstance(other, Gt) else other.x)


show(lambda: 1 < Gt(2))
show(lambda: Gt(1) < Gt(2))


class LtDeclines:
    def __lt__(self, other):
        return NotImplemented

    def __gt__(self, other):
        return "reflected gt"


show(lambda: LtDeclines() < LtDeclines())


# A subclass's reflected method goes first even when it does not override it.
class Base:
    def __eq__(self, other):
        return "Base.eq"

    def __lt__(self, other):
        return "Base.lt"

    def __gt__(self, other):
        return "Base.gt"


class Sub(Base):
    pass


show(lambda: (Base() == Sub(), Base() < Sub(), Sub() < Base()))


class EqRaises:
    def __eq__(self, other):
        raise KeyError("from __eq__")


show(lambda: EqRaises() == 1)
show(lambda: [EqRaises()] == [EqRaises()])


# Container equality calls the elements' __eq__, identity first.
class Never:
    def __eq__(self, other):
        return False

    __hash__ = None


n = Never()
show(lambda: ([n] == [n], [n] == [Never()], (1, n) == (1, n), n in [n], n in (Never(),)))
show(lambda: [n, 1].count(n))
show(lambda: [Never(), n].index(n))


class Eq:
    def __init__(self, x):
        self.x = x

    def __eq__(self, other):
        return isinstance(other, Eq) and self.x == other.x

    def __repr__(self):
        return f"Eq({self.x})"


show(lambda: ([Eq(1), Eq(2)] == [Eq(1), Eq(2)], {"k": Eq(1)} == {"k": Eq(1)}, (Eq(1),) != (Eq(2),)))
show(lambda: [Eq(1), Eq(2)].index(Eq(2)))


# Chains: each operand evaluated once, the value of the first false link.
calls = []


def val(x):
    calls.append(x)
    return x


show(lambda: val(1) < val(2) < val(3))
show(lambda: val(1) < val(0) < val(3))
print(calls)


class Cmp:
    def __init__(self, x):
        self.x = x

    def __lt__(self, other):
        return self.x < other.x and f"{self.x}<{other.x}"

    def __repr__(self):
        return f"Cmp({self.x})"


show(lambda: Cmp(1) < Cmp(2) < Cmp(3))
show(lambda: Cmp(1) < Cmp(3) < Cmp(2))
show(lambda: 1 < 2 and "x" or "y")
show(lambda: (0 or [] or "last", 1 and 2 and 3, 1 and 0 and 3, None or 0))


# Sorting, min and max use the full comparison, reflection included.
class OnlyGt:
    def __init__(self, x):
        self.x = x

    def __gt__(self, other):
        return self.x > other.x

    def __repr__(self):
        return f"OnlyGt({self.x})"


show(lambda: sorted([Cmp(3), Cmp(1), Cmp(2)]))
show(lambda: sorted([OnlyGt(3), OnlyGt(1), OnlyGt(2)]))
show(lambda: (min(Cmp(3), Cmp(1)), max([Cmp(3), Cmp(5), Cmp(4)])))
show(lambda: sorted([(1, Cmp(2)), (1, Cmp(1)), (0, Cmp(9))]))
show(lambda: sorted([Plain(), Plain()]))
show(lambda: sorted([Cmp(2), Cmp(1)], reverse=True))


class Truthy:
    def __init__(self, b):
        self.b = b

    def __bool__(self):
        return self.b


class LtTruthy:
    def __init__(self, x):
        self.x = x

    def __lt__(self, other):
        return Truthy(self.x < other.x)

    def __repr__(self):
        return f"LtTruthy({self.x})"


show(lambda: sorted([LtTruthy(2), LtTruthy(1), LtTruthy(3)]))
show(lambda: bool(LtTruthy(1) < LtTruthy(2) < LtTruthy(0)))
