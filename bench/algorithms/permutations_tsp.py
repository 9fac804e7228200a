# Brute force over itertools.permutations: the shortest round trip from one city through 7 of
# the other 9; and a subset-sum search over itertools.combinations.
from itertools import combinations, permutations

N = 10
points = [((i * 37) % 101, (i * 53) % 97) for i in range(N)]
dist = [[abs(a[0] - b[0]) + abs(a[1] - b[1]) for b in points] for a in points]

best = None
best_tour = None
for tour in permutations(range(1, N), 7):
    length = dist[0][tour[0]] + dist[tour[-1]][0]
    for a, b in zip(tour, tour[1:]):
        length += dist[a][b]
    if best is None or length < best:
        best = length
        best_tour = tour

weights = [(i * 7919) % 113 + 1 for i in range(26)]
target = 360
hits = 0
for combo in combinations(weights, 6):
    if sum(combo) == target:
        hits += 1
print(best, best_tour, hits)
