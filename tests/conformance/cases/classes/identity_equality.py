# == and != between instances that define no comparison come to identity, with other values
# too, until a class of the MRO gains __eq__ or __ne__ (and again once it loses it); containers
# compare their items the same way.
from dataclasses import dataclass


@dataclass
class Point:
    x: int


class Plain:
    pass


class Derived(Plain):
    pass


class Eq:
    def __eq__(self, other):
        return "Eq.eq"


class Box(list):
    pass


def table(p, d, q):
    return (p == p, p == Plain(), p != p, p != 1, 1 == p, None == p, p == None, p == q, q == p,
            p != q, q != p, d == d, d != Derived(), p == d, d != p)


def main():
    p, d, q = Plain(), Derived(), Eq()
    print(table(p, d, q))
    print(Point(1) == Point(1), Point(1) != Point(2), Box() == [], [] != Box())
    Plain.__eq__ = lambda self, other: "Plain.eq"
    print(table(p, d, q))
    del Plain.__eq__
    print(table(p, d, q))
    Derived.__ne__ = lambda self, other: "Derived.ne"
    print(table(p, d, q))
    del Derived.__ne__
    print(table(p, d, q))
    items = [p, d, q, None]
    print(items.index(d), d in items, items.count(p), Plain() in items, items == [p, d, q, None])
    Plain.__eq__ = lambda self, other: True
    print(items.index(d), Plain() in items, items.count(p))


main()
