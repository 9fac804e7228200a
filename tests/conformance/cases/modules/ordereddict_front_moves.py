# Moves to either end of an OrderedDict, mixed with deletions, pops and inserts from the
# front and the back: the order, equality, views and the errors of a changed walk.
from collections import OrderedDict

od = OrderedDict((k, k * k) for k in range(12))
for step in range(200):
    k = (step * 7) % 12
    if k in od:
        od.move_to_end(k, last=step % 3 == 0)
    if step % 11 == 0 and len(od) > 3:
        del od[next(iter(od))]
    if step % 13 == 0:
        od.popitem(last=step % 2 == 0)
    if step % 5 == 0:
        od[100 + step] = step
    if step % 50 == 0:
        print(list(od.items()))
print(list(od), list(reversed(od)), len(od))
print(od == OrderedDict(list(od.items())), od == OrderedDict(reversed(list(od.items()))))
print(od.copy(), dict(od) == od)

# Moving the first key to the front is no change: a walk over the dict goes on.
od = OrderedDict.fromkeys("abcde")
seen = []
for key in od:
    od.move_to_end("a", last=False)
    seen.append(key)
print(seen)
try:
    for key in od:
        od.move_to_end("c", last=False)
except RuntimeError as e:
    print("RuntimeError", e)
print("".join(od))
try:
    od.move_to_end("z", last=False)
except KeyError as e:
    print("KeyError", e)

# Every key moved to the front in turn reverses the order; pops from the front follow it.
od = OrderedDict.fromkeys(range(1000))
for k in range(1000):
    od.move_to_end(k, last=False)
print(list(od)[:5], list(od)[-3:])
print([od.popitem(last=False)[0] for _ in range(4)], next(iter(od)), next(reversed(od)))
d = dict.fromkeys(range(20))
while len(d) > 2:
    del d[next(iter(d))]
    d[len(d) + 100] = None
print(d)
