# A segment tree over a list (point update, range sum and range minimum) and a Fenwick tree for
# prefix sums, checked against each other.


class SegmentTree:
    def __init__(self, values):
        n = 1
        while n < len(values):
            n *= 2
        self.n = n
        self.sums = [0] * (2 * n)
        self.mins = [float("inf")] * (2 * n)
        for i, v in enumerate(values):
            self.sums[n + i] = v
            self.mins[n + i] = v
        for i in range(n - 1, 0, -1):
            self.sums[i] = self.sums[2 * i] + self.sums[2 * i + 1]
            self.mins[i] = min(self.mins[2 * i], self.mins[2 * i + 1])

    def update(self, i, value):
        i += self.n
        self.sums[i] = self.mins[i] = value
        i //= 2
        while i:
            self.sums[i] = self.sums[2 * i] + self.sums[2 * i + 1]
            self.mins[i] = min(self.mins[2 * i], self.mins[2 * i + 1])
            i //= 2

    def query(self, lo, hi):
        total, low = 0, float("inf")
        lo += self.n
        hi += self.n
        while lo < hi:
            if lo & 1:
                total += self.sums[lo]
                low = min(low, self.mins[lo])
                lo += 1
            if hi & 1:
                hi -= 1
                total += self.sums[hi]
                low = min(low, self.mins[hi])
            lo //= 2
            hi //= 2
        return total, low


class Fenwick:
    def __init__(self, n):
        self.tree = [0] * (n + 1)

    def add(self, i, delta):
        i += 1
        while i < len(self.tree):
            self.tree[i] += delta
            i += i & -i

    def prefix(self, i):
        total = 0
        while i > 0:
            total += self.tree[i]
            i -= i & -i
        return total


N = 4096
values = [(i * 7919) % 1000 for i in range(N)]
seg = SegmentTree(values)
fen = Fenwick(N)
for i, v in enumerate(values):
    fen.add(i, v)
checksum = 0
for step in range(40000):
    i = (step * 2654435761) % N
    if step % 3 == 0:
        new = (step * 31) % 1000
        fen.add(i, new - values[i])
        values[i] = new
        seg.update(i, new)
    else:
        j = min(N, i + 1 + step % 500)
        total, low = seg.query(i, j)
        assert total == fen.prefix(j) - fen.prefix(i)
        checksum = (checksum + total * 7 + low) % 1000000007
print(checksum)
