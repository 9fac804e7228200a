# A forward deque iterator that has ended keeps its deque: a change made after the end is
# reported at its next step, and once only.
from collections import deque
q = deque()
it = iter(q)
print(list(it))
q.append(7)
try:
    print(list(it))
except RuntimeError as e:
    print(e)
print(list(it))
q = deque([1, 2])
it = iter(q)
print(list(it), list(it))
q.pop()
try:
    next(it)
except RuntimeError as e:
    print(e)
print(next(it, 'end'))
for x in q:
    pass
q.append(3)
print(list(q))
