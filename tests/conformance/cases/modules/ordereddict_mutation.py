# Walks over an OrderedDict and its views fail once it is changed or reordered under them.
from collections import OrderedDict, namedtuple
od = OrderedDict(a=1, b=2)
for v in [od, od.keys(), od.values(), od.items()]:
    try:
        for k in v: od['z' + str(len(od))] = 1
    except RuntimeError as e: print(e)
od = OrderedDict(a=1, b=2)
try:
    for k in od: od.move_to_end('a')
except RuntimeError as e: print(e)
od = OrderedDict(a=1, b=2)
try:
    for k in reversed(od): del od['a']
except RuntimeError as e: print(e)
od = OrderedDict(a=1, b=2)
it = iter(od.items())
next(it)
od.move_to_end('a', last=False)
for attempt in range(2):
    try: print(next(it))
    except (RuntimeError, StopIteration) as e: print(type(e).__name__, e)
it = iter(od)
next(it)
od.move_to_end('a')
try: next(it)
except RuntimeError as e: print(e)
od = OrderedDict(a=1, b=2)
for k in od: od[k] = 5
print(od)
