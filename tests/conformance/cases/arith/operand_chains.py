# Runs of binary operations that each take the value so far and one operand, maybe compared
# with one more operand at the end: ints, floats, mixed, overflow past 64 bits, errors, and
# operands that stop being numbers part-way.
import math

K = 7


class P:
    def __init__(self, x):
        self.x = x


def chains(values):
    out = []
    for v in values:
        p = P(v)
        row = []
        row.append(v * 7919 % 10007)
        row.append(v * v % 1000)
        row.append(v % 2 == 0)
        row.append(v + 1 < K)
        row.append(v - K * 1 >= p.x)
        row.append(p.x * 3 - K != v)
        row.append(v * 2 ** 62 > 0)
        row.append(v * 10**18 * 10 // 3)
        try:
            row.append(v % 0 == 1)
        except ZeroDivisionError as e:
            row.append(f"ZeroDivisionError: {e}")
        try:
            row.append(v // (v - v) + 1)
        except ZeroDivisionError as e:
            row.append(f"ZeroDivisionError: {e}")
        out.append(row)
    return out


for row in chains([0, 3, -4, 2.5, -0.0, 10**20, 2**53 + 1, True, math.inf]):
    print(row)


def closure(n):
    def inner(v):
        return v % n + 1 == n, v * n % 5 < 3.0

    return inner


f = closure(4)
print([f(v) for v in range(-3, 6)], f(1.5))

for v in ["a%sb", [1, 2], 5, "x%d"]:
    try:
        print(v * 2 % 3 == 1)
    except TypeError as e:
        print("TypeError:", e)
print(["%s-%s" % (v, v * 2 % 3 == 1) for v in range(4)])
big = 2**63 - 1
print(big + 1 - 1 == big, big * 2 % 7, -big - 1 - 1 < 0)
