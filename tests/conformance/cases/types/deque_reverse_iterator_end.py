# A reversed deque iterator that has handed out every item ends whatever changed since; the
# forward one reports the change first.
from collections import deque

d = deque([1, 2])
it = reversed(d)
next(it)
next(it)
d.append(3)
print(list(it))
d = deque([1, 2])
it = iter(d)
next(it)
next(it)
d.append(3)
try:
    list(it)
except RuntimeError as e:
    print(e)
for n in range(4):
    for how in ("extend", "extendleft"):
        d = deque(range(n))
        try:
            getattr(d, how)(reversed(d))
            print(d)
        except RuntimeError as e:
            print(e, d)
d = deque([1, 2], maxlen=2)
it = reversed(d)
print(next(it))
d.append(5)
try:
    next(it)
except RuntimeError as e:
    print(e)
print(list(it))
