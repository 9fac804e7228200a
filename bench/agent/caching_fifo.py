# Bounded caches: lru_cache with evictions, an OrderedDict FIFO, and a dict used as a queue.
import functools
from collections import OrderedDict, deque


@functools.lru_cache(maxsize=4096)
def cost(n):
    return (n * 2654435761) % 1000003


total = 0
for i in range(120000):
    total += cost((i * 7919) % 20000)
fifo = OrderedDict()
for i in range(60000):
    fifo[i] = i * 2
    if len(fifo) > 2048:
        k, v = fifo.popitem(last=False)
        total += v
    if i % 10 == 0:
        fifo.move_to_end(next(iter(fifo)))
pending = {}
for i in range(40000):
    pending[i] = i
    if len(pending) > 1000:
        del pending[next(iter(pending))]
window = deque(maxlen=500)
for i in range(60000):
    window.append(i)
    if i % 3 == 0:
        window.popleft()
seen = set()
for i in range(30000):
    seen.add(i)
    if len(seen) > 300:
        seen.pop()
print(total, cost.cache_info(), len(fifo), next(iter(pending)), len(window), window[0], len(seen))
