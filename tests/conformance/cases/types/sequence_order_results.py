# Tuples and lists ordered by a pair of elements whose own comparison decides give that
# comparison's result as it is, not its truth (nested sequences too); deques give its truth,
# and sorted, min and max use the truth of what they get.
import operator
from collections import deque


class N:
    def __init__(self, v=0):
        self.v = v

    def __eq__(self, o):
        return False

    def __lt__(self, o):
        return 'truthy'

    def __le__(self, o):
        return ''

    def __gt__(self, o):
        return 0

    def __ge__(self, o):
        return [1]


for name in ['lt', 'le', 'gt', 'ge']:
    op = getattr(operator, name)
    print(name, repr(op((N(),), (N(),))), repr(op([N()], [N()])), repr(op((1, N()), (1, N()))),
          repr(op(((N(),),), ((N(),),))), repr(op(deque([N()]), deque([N()]))))
a, b = (N(),), (N(),)
print(repr(a < b), repr(a <= b), repr(a > b), repr(a >= b), repr([N()] < [N()]))
print(repr((N(),).__lt__((N(),))), repr([N()].__ge__([N()])), repr(slice(N()) < slice(N())))


def in_a_function(n):
    x = (n, N()) < (n, N())
    y = [N()] < [N()]
    z = (N(), 1) < (N(), 2)
    return x, y, z


print(in_a_function(1), in_a_function(1.5), in_a_function('s'))
print(sorted([(N(1),), (N(2),)])[0][0].v, min([(N(1),), (N(2),)])[0].v,
      max([[N(1)], [N(2)]])[0].v)
x = [N()]
print(repr(x < x), repr(x <= x), repr((x,) < (x,)))
print(repr((1, 2) < (1, 3)), repr([1.0] < [float('nan')]), repr(('a',) < ('b',)))


class NoTruth:
    def __bool__(self):
        raise ValueError("no truth")


class M:
    def __eq__(self, o):
        return False

    def __lt__(self, o):
        return NoTruth()


print(type((M(),) < (M(),)).__name__)
for label, f in [("if", lambda: 1 if (M(),) < (M(),) else 0), ("sorted", lambda: sorted([(M(),), (M(),)])),
                 ("deque", lambda: deque([M()]) < deque([M()]))]:
    try:
        f()
    except ValueError as e:
        print(label, "ValueError", e)
