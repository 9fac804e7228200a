# copy and deepcopy refuse modules, generators and dict views as CPython's pickling fallback
# does, inside containers too, and give atomic values back as they are.
import copy
import math


def g():
    yield 1


for v in (math, g(), len, (lambda: 1), range(3), {1: [2]}.keys(), [1, {2: (3, math)}]):
    for f in (copy.copy, copy.deepcopy):
        try:
            r = f(v)
            print(f.__name__, type(r).__name__, r is v)
        except TypeError as e:
            print(f.__name__, "TypeError", e)
