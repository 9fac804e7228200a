# Items read with computed keys and used in arithmetic: lists, tuples, arrays, strs, dicts,
# ranges and user containers, negative and out-of-range indexes, keys that are not ints, items
# that are not numbers, containers held in attributes and in cells.
from array import array


class Box:
    def __init__(self, items):
        self.items = items


class Seq:
    def __getitem__(self, i):
        return i * 10


def show(f, *args):
    try:
        r = f(*args)
    except Exception as e:
        r = f"{type(e).__name__}: {e}"
    return r if not isinstance(r, float) else repr(r)


def item(a, i):
    return a[i + 1]


def item_sum(a, i):
    return a[i - 1] + a[-i] * 2 - i


def item_of_attribute(b, i):
    return b.items[i * 2] + b.items[i - 3]


def nested(a, i, j):
    return a[i][j] + a[j][i] * a[i + 1][j - 1]


containers = [[1, 2.5, -3, 4], (10, 20, 30), array("d", [0.5, -1, 2]), array("u", "xyz"),
              array("i", [3, 1, 2]), "abcd", {0: 5, 1: 6, 2: 7}, range(3, 9), Seq(),
              [1, "x", None, [2]], [2**62, 2**62, 2**62], (), b"xyz"]
keys = [0, 1, 2, 3, -1, -3, -4, -5, 4, 10, 2.0, True, None, 2**63, -(2**63)]
for a in containers:
    print(type(a).__name__, [show(item, a, k) for k in keys])
    print(type(a).__name__, [show(item_sum, a, k) for k in keys[:9]])
    print(type(a).__name__, [show(item_of_attribute, Box(a), k) for k in keys[:9]])

grid = [[1, 2, 3], [4, 5, 6], [7, 8.5, 9]]
print([[show(nested, grid, i, j) for j in range(-3, 4)] for i in range(-3, 3)])
print([show(nested, ("ab", "cd", "ef"), i, 1) for i in range(3)])


def captured(xs, k):
    inner = lambda: xs[k - 1] * 2
    return [xs[k + j] - xs[j] for j in range(2)], inner(), sum(xs[i] * i for i in range(k))


print(captured([1, 2, 3, 4], 2), show(captured, [1, 2], 2), show(captured, (1.5, 2, 3, 4), 2))


# Stores with computed keys between reads.
def shuffle(xs):
    n = len(xs)
    for i in range(n):
        xs[(i * 3) % n] = xs[i - 1] + xs[(i + 1) % n] * 2
        xs[-1 - i % 2] -= xs[i // 2]
    return xs


print(shuffle([1, 2, 3, 4, 5]), shuffle([0.5, -1.5, 2.25]), show(shuffle, [1, "a", 2]))
