# islice(it, stop) for each form of stop: a plain int, bool, an int subclass, an object with
# __index__, None, and the values it refuses; keywords are refused whatever the arguments.
import itertools
from itertools import count as first_read


class Small(int):
    pass


class Index:
    def __index__(self):
        return 2


for stop in [0, 3, 10, True, False, Small(2), Index(), None, 2**63 - 1]:
    print(repr(stop) if not isinstance(stop, Index) else "Index()",
          list(itertools.islice(range(5), stop)))

for stop in [-1, 2**63, 1.5, "2", []]:
    try:
        itertools.islice(range(5), stop)
    except Exception as e:
        print(type(e).__name__, e)

for args, kwargs in [((range(3), 2), {"x": 1}), ((range(3),), {}), ((), {})]:
    try:
        itertools.islice(*args, **kwargs)
    except TypeError as e:
        print(e)

try:
    itertools.islice(5, 2)
except TypeError as e:
    print(e)

# The classes read after another member of the module step as the first one read does.
it = iter(range(10))
print([list(itertools.islice(it, 3)) for _ in range(4)])
print(list(itertools.chain([1], (2, 3))), list(itertools.takewhile(lambda x: x < 3, first_read())))
print([(k, list(g)) for k, g in itertools.groupby("aabccc")])
