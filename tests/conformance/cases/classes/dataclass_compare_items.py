# Generated comparisons compare the fields as tuples of them compare: identity first, then
# __eq__, the first unequal pair ordering, NaN, mixed numbers, many fields and none.
from dataclasses import dataclass, field, make_dataclass


def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


@dataclass(order=True)
class P:
    a: object
    b: object = 0


class Never:
    def __eq__(self, other):
        return False

    def __lt__(self, other):
        return "truthy"

    __hash__ = object.__hash__


nan = float("nan")
never = Never()
show(lambda: (P(nan) == P(nan), P(float("nan")) == P(float("nan")), P(nan) < P(nan), P(nan) <= P(nan)))
show(lambda: (P(never) == P(never), P(never) == P(Never()), P(never) < P(never)))
show(lambda: (P(1, 2.0) == P(1.0, 2), P(True, 1) < P(1, 2), P(10**30, 1) > P(10**30, 0)))
show(lambda: (P(1, "a") < P(1, "b"), P((1, 2)) < P((1, 3)), P([1]) >= P([1])))
show(lambda: P(1, None) < P(1, 2))
show(lambda: P(None) < P(None))
show(lambda: P(1) < P(2, never))


@dataclass(order=True)
class Nothing:
    tag: str = field(default="", compare=False)


show(lambda: (Nothing("a") == Nothing("b"), Nothing() < Nothing(), Nothing() <= Nothing()))

Wide = make_dataclass("Wide", [f"f{i}" for i in range(11)], order=True)
w = Wide(*range(11))
show(lambda: (w == Wide(*range(11)), w < Wide(*range(10), 11), w > Wide(*range(10), 11),
              w <= Wide(*range(10), 10.0), Wide(*range(10), "x") == w))
show(lambda: Wide(*range(10), "x") < w)


@dataclass
class Node:
    child: object = None


loop = Node()
loop.child = loop
show(lambda: loop == Node(loop))
