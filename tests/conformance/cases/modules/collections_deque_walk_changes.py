# A deque counts the changes that move its items, as CPython's does: a walk under way (iter,
# reversed, a for loop) fails at its next step after an append, a pop, a rotation (of any
# count, a full bounded deque's append among them), and has nothing left to hint; replacing an
# item, reversing, extending by nothing or repeating once leaves the walk going.
from collections import deque
import operator
ops = {'reverse': lambda d: d.reverse(), 'setitem': lambda d: d.__setitem__(0, 9), 'rotate0': lambda d: d.rotate(0), 'rotate3': lambda d: d.rotate(3), 'delitem': lambda d: d.__delitem__(1),
 'insert': lambda d: d.insert(1, 5), 'remove': lambda d: d.remove(2), 'clear': lambda d: d.clear(), 'iadd0': lambda d: d.__iadd__([]), 'imul1': lambda d: d.__imul__(1), 'imul2': lambda d: d.__imul__(2), 'imul0': lambda d: d.__imul__(0),
 'extend0': lambda d: d.extend([]), 'append': lambda d: d.append(1), 'pop': lambda d: d.pop(), 'copy': lambda d: d.copy(), 'count': lambda d: d.count(1), 'index': lambda d: d.index(1), 'contains': lambda d: 1 in d,
 'eq': lambda d: d == deque([1]), 'appendleft': lambda d: d.appendleft(0), 'popleft': lambda d: d.popleft(), 'extendleft': lambda d: d.extendleft('ab'), 'extend self': lambda d: d.extend(d)}
for name, op in ops.items():
    for make in (iter, reversed):
        d = deque([1, 2, 3]); it = make(d); next(it)
        op(d)
        try: print(name, make.__name__, list(it))
        except RuntimeError as e: print(name, make.__name__, 'RT', e, operator.length_hint(it))
for maxlen in (1, 2, 3):
    d = deque([1, 2], maxlen); it = iter(d); d.append(9)
    try: print('bounded', maxlen, list(it))
    except RuntimeError as e: print('bounded', maxlen, 'RT', e)
d = deque(); it = iter(d); d.clear(); print('clear empty', list(it))
d = deque([1]); it = iter(d); d.rotate(1); print('rotate one', list(it))
d = deque([], 0); it = iter(d); d.append(1)
try: print(list(it))
except RuntimeError as e: print('append maxlen 0 RT', e)
d = deque([1, 2, 3]); it = iter(d); next(it); print('hint', operator.length_hint(it)); d[0] = 5; print('hint', operator.length_hint(it), list(it))
d = deque([1, 2, 3])
try:
    for x in d:
        d.rotate()
except RuntimeError as e: print('for loop', e)
try:
    for x in d:
        if x == 3: d.append(4); d.popleft()
except RuntimeError as e: print('for loop same size', e)
d = deque([1, 2, 3]); d *= 1
for x in d: pass
print([x for x in d], list(d), sorted(d), d)
d = deque(range(5)); it = iter(d); next(it); d.rotate(5)
try: print(next(it))
except RuntimeError as e: print('again', e)
try: print(next(it))
except RuntimeError as e: print('again', e)
