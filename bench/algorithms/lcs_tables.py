# Dynamic programming over lists of lists: longest common subsequence with its traceback,
# the coin-change ways and minimum, longest increasing subsequence and the matrix-chain order.


def lcs(a, b):
    n, m = len(a), len(b)
    table = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(1, n + 1):
        row, prev = table[i], table[i - 1]
        ai = a[i - 1]
        for j in range(1, m + 1):
            row[j] = prev[j - 1] + 1 if ai == b[j - 1] else max(prev[j], row[j - 1])
    out = []
    i, j = n, m
    while i and j:
        if a[i - 1] == b[j - 1]:
            out.append(a[i - 1])
            i -= 1
            j -= 1
        elif table[i - 1][j] >= table[i][j - 1]:
            i -= 1
        else:
            j -= 1
    return "".join(reversed(out))


def coin_ways(coins, total):
    ways = [1] + [0] * total
    for c in coins:
        for v in range(c, total + 1):
            ways[v] += ways[v - c]
    return ways[total]


def coin_min(coins, total):
    best = [0] + [total + 1] * total
    for v in range(1, total + 1):
        best[v] = min([best[v - c] + 1 for c in coins if c <= v] or [total + 1])
    return best[total]


def lis(seq):
    tails = []
    import bisect
    for x in seq:
        k = bisect.bisect_left(tails, x)
        if k == len(tails):
            tails.append(x)
        else:
            tails[k] = x
    return len(tails)


def matrix_chain(dims):
    n = len(dims) - 1
    cost = [[0] * n for _ in range(n)]
    for length in range(2, n + 1):
        for i in range(n - length + 1):
            j = i + length - 1
            cost[i][j] = min(cost[i][k] + cost[k + 1][j] + dims[i] * dims[k + 1] * dims[j + 1]
                             for k in range(i, j))
    return cost[0][n - 1]


a = "".join("ACGT"[(i * i + 3 * i) % 4] for i in range(700))
b = "".join("ACGT"[(i * 5 + i // 3) % 4] for i in range(700))
s = lcs(a, b)
print(len(s), s[:30])
print(coin_ways([1, 2, 5, 10, 20, 50, 100, 200], 3000), coin_min([1, 7, 23, 61, 97], 4000))
print(lis([(i * 7919) % 10007 for i in range(30000)]))
print(matrix_chain([(i * 37) % 50 + 5 for i in range(70)]))
