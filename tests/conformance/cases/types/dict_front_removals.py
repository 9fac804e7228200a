# Removing entries from the front of dicts, OrderedDicts and lru caches keeps order, lookups
# and iteration right through many rounds, table rebuilds and refills.
import functools
from collections import OrderedDict

d = {}
for i in range(3000):
    d[i] = i
    if len(d) > 50:
        del d[next(iter(d))]
    if i % 97 == 0:
        d[next(iter(d))] = -i  # replacing the first value keeps its place
print(len(d), next(iter(d)), list(d)[:3], list(d.items())[-2:], d.get(2950), 10 in d)
print(list(reversed(d))[:3], sum(d.values()))
while len(d) > 1:
    d.pop(next(iter(d)))
print(d, next(iter(d)))
d.pop(next(iter(d)))
print(d, list(d))
d["a"] = 1
d["b"] = 2
print(d, next(iter(d)))

o = OrderedDict((i, i) for i in range(10))
for i in range(10, 2000):
    o[i] = i
    o.popitem(last=False)
    if i % 7 == 0:
        o.move_to_end(next(iter(o)))
    if i % 11 == 0:
        o.move_to_end(next(reversed(o)), last=False)
print(list(o.items()))
print(o.popitem(last=False), o.popitem(), list(o))
o.clear()
o[5] = 5
print(o, o.popitem(last=False), o)

it_d = dict.fromkeys(range(20))
for k in range(15):
    del it_d[k]
it = iter(it_d)
print(next(it), list(it))
it_d.popitem()
print(list(it_d), {**it_d}, dict(it_d) == it_d, it_d.copy())


@functools.lru_cache(maxsize=64)
def square(n):
    return n * n


total = 0
for i in range(5000):
    total += square(i % 100) + square(i % 7)
print(total, square.cache_info())
