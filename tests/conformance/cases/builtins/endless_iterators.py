# itertools.count, cycle and repeat without a count: endless builtin iterators that the lazy
# builtins and the reductions take one item at a time.
import itertools
from itertools import count, cycle, repeat
print(repr(count()), repr(count(2, 3)), repr(count(1.5)), repr(count(step=2)), repr(repeat('a')), repr(count(0, 1.0)))
c = count(2**63 - 1); print(next(c), next(c))
c = count(True); print(next(c), next(c))
c = count(0, 0.5); print(next(c), next(c), next(c))
print(list(zip(count(1, 2), 'abc')), list(zip(cycle('ab'), range(5))), list(zip(repeat(7), 'xy')))
print(list(map(pow, range(4), repeat(2))), next(filter(lambda x: x > 10, count())), list(enumerate(zip(count(), 'q'))))
cy = cycle([])
print(next(cy, 'empty'))
it = iter([1, 2])
cy = cycle(it)
print([next(cy) for _ in range(5)], next(it, 'drained'))
print(all(count()), any(count(1)), type(count()).__name__, type(cycle('')).__name__)
for f in [lambda: count('a'), lambda: count(1, 'a'), lambda: cycle(5), lambda: count(1, 2, 3), lambda: count(x=1), lambda: repeat(), lambda: cycle(), lambda: cycle([], x=1)]:
    try:
        f()
    except Exception as e:
        print(type(e).__name__, e)
