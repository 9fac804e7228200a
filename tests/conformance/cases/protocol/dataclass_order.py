# order=True dataclasses compare their fields like tuples, through each field's own methods.
from dataclasses import dataclass, field
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)
@dataclass(order=True)
class P:
    x: int
    y: int = 0
    tag: str = field(default="", compare=False)
@dataclass
class Q:
    x: int
show(lambda: (P(1, 2) < P(1, 3), P(1, 2) == P(1, 2, "t"), P(2) > P(1, 9), P(1) <= P(1)))
show(lambda: sorted([P(3), P(1, 5), P(1, 2)]))
show(lambda: (min(P(3), P(2)), max([P(0, 1), P(0, 2)])))
show(lambda: P(1) < 5)
show(lambda: P(1) < Q(1))
show(lambda: Q(1) < Q(2))
show(lambda: (Q(1) == Q(1), Q(1) != Q(2), Q(1) in [Q(1)], [Q(1)] == [Q(1)]))
show(lambda: hash(Q(1)))
@dataclass(frozen=True)
class F:
    a: int
show(lambda: (hash(F(1)) == hash(F(1)), len({F(1), F(1), F(2)})))
@dataclass(order=True)
class Inner:
    v: object
class Cmp:
    def __init__(self, n): self.n = n
    def __lt__(self, o): return self.n < o.n
    def __eq__(self, o): return self.n == o.n
    def __repr__(self): return f"Cmp({self.n})"
show(lambda: sorted([Inner(Cmp(2)), Inner(Cmp(1))]))
