# Matrix arithmetic on lists of lists: multiply, transpose, determinant by elimination.
def matmul(a, b):
    bt = list(zip(*b))
    return [[sum(x * y for x, y in zip(row, col)) for col in bt] for row in a]


def transpose(m):
    return [list(row) for row in zip(*m)]


def determinant(m):
    m = [row[:] for row in m]
    n = len(m)
    det = 1.0
    for i in range(n):
        pivot = max(range(i, n), key=lambda r: abs(m[r][i]))
        if m[pivot][i] == 0:
            return 0.0
        if pivot != i:
            m[i], m[pivot] = m[pivot], m[i]
            det = -det
        det *= m[i][i]
        for r in range(i + 1, n):
            factor = m[r][i] / m[i][i]
            for c in range(i, n):
                m[r][c] -= factor * m[i][c]
    return det


n = 50
a = [[(i * j + 1) % 7 - 3 for j in range(n)] for i in range(n)]
b = [[(i + 2 * j) % 5 - 2 for j in range(n)] for i in range(n)]
c = matmul(a, b)
for _ in range(2):
    c = matmul(c, transpose(a))
    c = [[x % 1000 for x in row] for row in c]
identity = [[1 if i == j else 0 for j in range(n)] for i in range(n)]
same = matmul(c, identity) == c
grid = [[0] * 60 for _ in range(60)]
for step in range(80):
    for i in range(1, 59):
        row, up, down = grid[i], grid[i - 1], grid[i + 1]
        for j in range(1, 59):
            row[j] = (up[j] + down[j] + row[j - 1] + row[j + 1] + step) % 10
print(sum(map(sum, c)), same, round(determinant([[float(x) for x in row[:12]] for row in a[:12]]), 3),
      sum(map(sum, grid)))
