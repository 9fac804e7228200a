# Graph searches on a grid maze: BFS shortest path with a deque, DFS by an explicit stack,
# Dijkstra with heapq on weighted cells, and connected components by union-find.
import heapq
from collections import deque

W, H = 240, 170
grid = [["#" if (x * 7 + y * 13) % 11 == 0 and (x + y) % 3 else "." for x in range(W)] for y in range(H)]
grid[0][0] = grid[H - 1][W - 1] = "."


def neighbours(x, y):
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        nx, ny = x + dx, y + dy
        if 0 <= nx < W and 0 <= ny < H and grid[ny][nx] == ".":
            yield nx, ny


def bfs(start, goal):
    seen = {start: 0}
    queue = deque([start])
    while queue:
        cell = queue.popleft()
        if cell == goal:
            return seen[cell]
        for nxt in neighbours(*cell):
            if nxt not in seen:
                seen[nxt] = seen[cell] + 1
                queue.append(nxt)
    return -1


def dfs_count(start):
    seen = {start}
    stack = [start]
    while stack:
        cell = stack.pop()
        for nxt in neighbours(*cell):
            if nxt not in seen:
                seen.add(nxt)
                stack.append(nxt)
    return len(seen)


def dijkstra(start, goal):
    dist = {start: 0}
    heap = [(0, start)]
    while heap:
        d, cell = heapq.heappop(heap)
        if cell == goal:
            return d
        if d > dist[cell]:
            continue
        for nxt in neighbours(*cell):
            nd = d + 1 + (nxt[0] * 31 + nxt[1] * 17) % 5
            if nd < dist.get(nxt, 1 << 30):
                dist[nxt] = nd
                heapq.heappush(heap, (nd, nxt))
    return -1


def components():
    parent = list(range(W * H))

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    for y in range(H):
        for x in range(W):
            if grid[y][x] != ".":
                continue
            for nx, ny in ((x + 1, y), (x, y + 1)):
                if nx < W and ny < H and grid[ny][nx] == ".":
                    a, b = find(y * W + x), find(ny * W + nx)
                    if a != b:
                        parent[a] = b
    return len({find(y * W + x) for y in range(H) for x in range(W) if grid[y][x] == "."})


goal = (W - 1, H - 1)
print(bfs((0, 0), goal), dfs_count((0, 0)), dijkstra((0, 0), goal), components())
