# Dynamic programming and exhaustive counting: 0/1 knapsack by a table, coin change counts,
# dice sums over itertools.product, and the longest increasing subsequence by bisect.
from bisect import bisect_left
from itertools import product


def knapsack(items, capacity):
    best = [0] * (capacity + 1)
    for weight, value in items:
        for c in range(capacity, weight - 1, -1):
            candidate = best[c - weight] + value
            if candidate > best[c]:
                best[c] = candidate
    return best[capacity]


def coin_ways(coins, total):
    ways = [1] + [0] * total
    for coin in coins:
        for amount in range(coin, total + 1):
            ways[amount] += ways[amount - coin]
    return ways[total]


def lis(seq):
    tails = []
    for x in seq:
        i = bisect_left(tails, x)
        if i == len(tails):
            tails.append(x)
        else:
            tails[i] = x
    return len(tails)


items = [((i * 37) % 41 + 5, (i * 53) % 97 + 1) for i in range(120)]
counts = {}
for roll in product(range(1, 7), repeat=7):
    s = sum(roll)
    counts[s] = counts.get(s, 0) + 1
seq = [(i * 7919) % 10007 for i in range(150000)]
print(knapsack(items, 5000), coin_ways([1, 2, 5, 10, 20, 50, 100, 200], 5000), max(counts.values()), lis(seq))
