# Matrix and vector classes with operator methods: products, powers, transposes, Gaussian
# elimination with fractions, and vector norms.
from fractions import Fraction


class Vector:
    __slots__ = ("items",)

    def __init__(self, items):
        self.items = list(items)

    def __add__(self, other):
        return Vector(a + b for a, b in zip(self.items, other.items))

    def __sub__(self, other):
        return Vector(a - b for a, b in zip(self.items, other.items))

    def __mul__(self, k):
        return Vector(a * k for a in self.items)

    def dot(self, other):
        return sum(a * b for a, b in zip(self.items, other.items))

    def __len__(self):
        return len(self.items)

    def __getitem__(self, i):
        return self.items[i]


class Matrix:
    def __init__(self, rows):
        self.rows = [list(r) for r in rows]

    @classmethod
    def identity(cls, n):
        return cls([[1 if i == j else 0 for j in range(n)] for i in range(n)])

    def transpose(self):
        return Matrix(zip(*self.rows))

    def __matmul__(self, other):
        cols = other.transpose().rows
        return Matrix([[sum(a * b for a, b in zip(row, col)) for col in cols] for row in self.rows])

    def __mul__(self, vector):
        return Vector(sum(a * b for a, b in zip(row, vector.items)) for row in self.rows)

    def __pow__(self, k):
        result = Matrix.identity(len(self.rows))
        base = self
        while k:
            if k & 1:
                result = result @ base
            base = base @ base
            k >>= 1
        return result

    def determinant(self):
        m = [[Fraction(x) for x in row] for row in self.rows]
        n = len(m)
        det = Fraction(1)
        for c in range(n):
            pivot = next((r for r in range(c, n) if m[r][c] != 0), None)
            if pivot is None:
                return Fraction(0)
            if pivot != c:
                m[c], m[pivot] = m[pivot], m[c]
                det = -det
            det *= m[c][c]
            for r in range(c + 1, n):
                factor = m[r][c] / m[c][c]
                if factor:
                    m[r] = [x - factor * y for x, y in zip(m[r], m[c])]
        return det


n = 48
a = Matrix([[(i * j + i + 2 * j) % 10 - 4 for j in range(n)] for i in range(n)])
b = Matrix([[(i + 3 * j) % 7 - 3 for j in range(n)] for i in range(n)])
c = (a @ b).transpose() @ a
p = Matrix([[1, 1], [1, 0]]) ** 300
v = Vector(range(n))
w = v
for _ in range(1500):
    w = (a * w - v * 3)
    w = Vector(x % 1009 for x in w.items)
det = Matrix([[((i * 14 + j) * 2654435761 >> 7) % 19 - 9 for j in range(14)] for i in range(14)]).determinant()
print(sum(map(sum, c.rows)), p.rows[0][1] % 1000000007, w.dot(v), det)
