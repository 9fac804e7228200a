# Graph and scheduling algorithms on heapq and bisect: Dijkstra, merging, top-k, interval lookup.
import bisect
import heapq


def make_graph(n):
    graph = {i: [] for i in range(n)}
    for i in range(n):
        for k in (1, 7, 31):
            j = (i * k + 3) % n
            graph[i].append((j, (i * 17 + k) % 23 + 1))
    return graph


def dijkstra(graph, source):
    dist = {source: 0}
    heap = [(0, source)]
    while heap:
        d, node = heapq.heappop(heap)
        if d > dist.get(node, 1 << 60):
            continue
        for nxt, w in graph[node]:
            nd = d + w
            if nd < dist.get(nxt, 1 << 60):
                dist[nxt] = nd
                heapq.heappush(heap, (nd, nxt))
    return dist


graph = make_graph(20000)
dist = dijkstra(graph, 0)
tasks = [((i * 7919) % 1000, i) for i in range(60000)]
heapq.heapify(tasks)
order = [heapq.heappop(tasks)[1] for _ in range(5000)]
top = heapq.nlargest(10, range(50000), key=lambda x: (x * 31) % 1009)
merged = list(heapq.merge(range(0, 30000, 3), range(1, 30000, 3), range(2, 30000, 3)))
breaks = sorted((i * 37) % 10007 for i in range(3000))
hits = 0
for q in range(90000):
    hits += bisect.bisect_left(breaks, q % 10007)
inserted = []
for i in range(5000):
    bisect.insort(inserted, (i * 7) % 1013)
print(sum(dist.values()), max(dist.values()), order[:5], top[:3], len(merged), merged[-1], hits, inserted[::1000])
