# Graph code: Dijkstra with heapq over adjacency dicts, breadth-first levels, connected
# components by union-find, and a topological order by depth-first search with recursion.
import heapq
from collections import deque


def make_graph(n):
    graph = {v: [] for v in range(n)}
    for v in range(n):
        for k in (1, 7, 31):
            u = (v * k + 13) % n
            if u != v:
                graph[v].append((u, (v * 3 + u) % 17 + 1))
    return graph


def dijkstra(graph, source):
    dist = {source: 0}
    heap = [(0, source)]
    while heap:
        d, v = heapq.heappop(heap)
        if d > dist.get(v, float("inf")):
            continue
        for u, w in graph[v]:
            nd = d + w
            if nd < dist.get(u, float("inf")):
                dist[u] = nd
                heapq.heappush(heap, (nd, u))
    return dist


def levels(graph, source):
    seen = {source: 0}
    queue = deque([source])
    while queue:
        v = queue.popleft()
        for u, _ in graph[v]:
            if u not in seen:
                seen[u] = seen[v] + 1
                queue.append(u)
    return seen


def components(n, edges):
    parent = list(range(n))

    def find(x):
        while parent[x] != x:
            parent[x] = parent[parent[x]]
            x = parent[x]
        return x

    for a, b in edges:
        ra, rb = find(a), find(b)
        if ra != rb:
            parent[ra] = rb
    return len({find(x) for x in range(n)})


def topo(n):
    edges = {v: [u for u in (v * 2 + 1, v * 3 + 2) if u < n] for v in range(n)}
    order, seen = [], set()

    def visit(v):
        seen.add(v)
        for u in edges[v]:
            if u not in seen:
                visit(u)
        order.append(v)

    for v in range(n):
        if v not in seen:
            visit(v)
    return order[::-1]


g = make_graph(20000)
d = dijkstra(g, 0)
print(len(d), max(d.values()), sum(d.values()) % 100003)
lv = levels(g, 5)
print(max(lv.values()))
print(components(30000, [((i * 17) % 30000, (i * 31 + 7) % 30000) for i in range(20000)]))
t = topo(800)
print(t[:8], len(t))
