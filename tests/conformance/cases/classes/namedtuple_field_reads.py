# Field reads of named tuples: by name, by position, and through subclasses that change item
# access.
from collections import namedtuple
from typing import NamedTuple

P = namedtuple("P", "x y z")
p = P(1, "two", [3])
print(p.x, p.y, p.z, p[0], p[-1], p[1:], P.x.__get__(p), p[-3])
try:
    p[3]
except IndexError as e:
    print("IndexError", e)


class Q(P):
    def __getitem__(self, i):
        return "item", i


q = Q(4, 5, 6)
print(q.x, q.z, q[0], tuple(q))


class T(NamedTuple):
    a: int
    b: str = "b"


t = T(7)
print(t.a, t.b, t[1], t[-2])
