# Matrices as lists of lists: products by zip of rows and columns, transposes by zip(*m),
# Gaussian elimination with fractions, powers by squaring for Fibonacci numbers.
from fractions import Fraction


def matmul(a, b):
    cols = list(zip(*b))
    return [[sum(x * y for x, y in zip(row, col)) for col in cols] for row in a]


def matpow(m, k, mod):
    size = len(m)
    result = [[int(i == j) for j in range(size)] for i in range(size)]
    while k:
        if k & 1:
            result = [[v % mod for v in row] for row in matmul(result, m)]
        m = [[v % mod for v in row] for row in matmul(m, m)]
        k >>= 1
    return result


def determinant(m):
    a = [[Fraction(v) for v in row] for row in m]
    n = len(a)
    det = Fraction(1)
    for i in range(n):
        pivot = next((r for r in range(i, n) if a[r][i] != 0), None)
        if pivot is None:
            return Fraction(0)
        if pivot != i:
            a[i], a[pivot] = a[pivot], a[i]
            det = -det
        det *= a[i][i]
        for r in range(i + 1, n):
            factor = a[r][i] / a[i][i]
            a[r] = [x - factor * y for x, y in zip(a[r], a[i])]
    return det


n = 60
a = [[(i * j + 3) % 11 for j in range(n)] for i in range(n)]
b = [[(i + 2 * j) % 7 for j in range(n)] for i in range(n)]
c = matmul(a, b)
print(sum(map(sum, c)), [list(r) for r in zip(*c)][3][:5])
print(matpow([[1, 1], [1, 0]], 10 ** 15, 1000000007)[0][1])
print(determinant([[(i * i + j * 3 + 1) % 13 for j in range(14)] for i in range(14)]))
