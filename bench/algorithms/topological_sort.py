# Dependency graphs: Kahn's topological order, a DFS order with cycle detection, strongly
# connected components by Tarjan's algorithm, and longest paths through the DAG.
from collections import defaultdict, deque

N = 36000
edges = [(i, (i * 7 + k * 13) % N) for i in range(N) for k in range(1, 5)]
dag = defaultdict(list)
for a, b in edges:
    if a < b:
        dag[a].append(b)
cyclic = defaultdict(list)
for a, b in edges:
    cyclic[a].append(b)


def kahn(graph, n):
    indegree = [0] * n
    for a in graph:
        for b in graph[a]:
            indegree[b] += 1
    queue = deque(i for i in range(n) if indegree[i] == 0)
    order = []
    while queue:
        node = queue.popleft()
        order.append(node)
        for b in graph[node]:
            indegree[b] -= 1
            if indegree[b] == 0:
                queue.append(b)
    return order


def longest_paths(graph, order):
    length = [0] * len(order)
    for node in order:
        for b in graph[node]:
            if length[node] + 1 > length[b]:
                length[b] = length[node] + 1
    return max(length)


def tarjan(graph, n):
    index = {}
    low = {}
    on_stack = set()
    stack = []
    components = []
    counter = 0
    for root in range(n):
        if root in index:
            continue
        work = [(root, iter(graph[root]))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(graph[child])))
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            else:
                work.pop()
                if work:
                    parent = work[-1][0]
                    low[parent] = min(low[parent], low[node])
                if low[node] == index[node]:
                    component = []
                    while True:
                        top = stack.pop()
                        on_stack.discard(top)
                        component.append(top)
                        if top == node:
                            break
                    components.append(component)
    return components


order = kahn(dag, N)
sccs = tarjan(cyclic, N)
print(len(order), order[:5], longest_paths(dag, order), len(sccs), max(len(c) for c in sccs))
