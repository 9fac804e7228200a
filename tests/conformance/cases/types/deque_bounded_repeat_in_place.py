# A bounded deque of two items or more is repeated in place as often as its room asks: a full
# one is left as it is, so walks under way go on; other repetitions count as changes.
from collections import deque
for items, maxlen, n in [([0], 2, 2), ([0, 7], 2, 2), ([0, 7], 2, 3), ([0, 7], 3, 2), ([0, 7, 8], 2, 2), ([0, 7], 2, 0), ([0, 7], 2, True), ([0, 7], 2, -10**30), ([0, 7], 2, 10**30), ([0], 1, 3), ([0, 7], None, 2)]:
    q = deque(items, maxlen=maxlen)
    it = reversed(q)
    next(it)
    try:
        q *= n
    except MemoryError:
        print("memory")
        continue
    try:
        print(q, list(it))
    except RuntimeError as e:
        print(q, e)
