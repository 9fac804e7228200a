# Operands are read when Python reads them, whatever rebinds them later in the statement.
def aug(x):
    x += (x := 5)
    return x


def unpack_into_itself():
    items = [1, 2, 3]
    items[0], items[1], items[2] = items
    a, b, c = items
    return items, a, b, c


def swap(a, b):
    a, b = b, a
    return a, b


def chained(n):
    return 0 < n < 10, n == n, n != 3, 1 < 2 > n, -n <= n >= 0


def truth(values):
    return [bool(v) for v in values], [1 if v else 0 for v in values]


def returns(n):
    for i in range(n):
        if i == 2:
            return i
    while True:
        return -1


def literal_again():
    out = []
    for _ in range(3):
        out.append(("a" + "b", (1, 2) * 2, -1, 2**10, b"x" * 3, 10**20))
    return out[0] == out[2], out[1]


print(aug(1), aug(10))
print(unpack_into_itself(), swap(1, 2))
print(chained(3), chained(12), chained(-4))
print(truth([0, 1, -1, None, True, False, "", "a", 0.0, [], [0]]))
print(returns(5), returns(1))
print(literal_again())
