# A deque of maxlen 0 extended takes nothing and keeps its state, so walks under way go on;
# an append counts as a change, as CPython's drops the item it added.
from collections import deque
q = deque([], maxlen=0)
it = iter(q)
r = reversed(q)
q.extend([1, 2])
q.extendleft([3])
q += [4]
q.extend(q)
print(list(it), list(r), q)
q = deque([], maxlen=0)
it = iter(q)
q.append(1)
try:
    print(list(it))
except RuntimeError as e:
    print(e)
