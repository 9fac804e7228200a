# total_ordering gives back values that are no classes, as CPython's, and takes its class by keyword.
import functools
def f(): pass
print(functools.total_ordering(f) is f, functools.total_ordering(1), functools.total_ordering("a"))
class C: pass
try:
    functools.total_ordering(C)
except ValueError as e:
    print("ValueError", e)
@functools.total_ordering
class D:
    def __init__(self, v): self.v = v
    def __lt__(self, o): return self.v < o.v
    def __eq__(self, o): return self.v == o.v
print(D(1) <= D(2), D(3) > D(2), D(2) >= D(2))
print(functools.total_ordering(cls=D) is D)
