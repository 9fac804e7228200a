# list.sort and sorted(): the comparisons CPython's sort makes (natural runs, minimum runs,
# powersort merges, galloping), stability, reverse, key, the order a failing sort leaves, and
# the kinds whose keys compare without the generic dispatch.

seed = 12345


def rand():
    global seed
    seed = (seed * 1103515245 + 12345) % 2**31
    return seed


class Counted:
    calls = 0

    def __init__(self, v):
        self.v = v

    def __lt__(self, other):
        Counted.calls += 1
        return self.v < other.v


def shapes(n):
    randoms = [rand() % 1000 for _ in range(n)]
    half = sorted(randoms[: n // 2])
    return {
        "random": randoms,
        "sorted": sorted(randoms),
        "reversed": sorted(randoms, reverse=True),
        "few distinct": [r % 3 for r in randoms],
        "two runs": half + sorted(randoms[n // 2:]),
        "sorted then noise": half + randoms[n // 2:],
        "sawtooth": [i % 37 for i in range(n)],
        "descending runs": [-(i % 50) for i in range(n)],
    }


for n in [0, 1, 2, 5, 63, 64, 65, 127, 130, 1000, 2500]:
    for name, data in shapes(n).items():
        Counted.calls = 0
        items = [Counted(v) for v in data]
        items.sort()
        assert [c.v for c in items] == sorted(data)
        print(n, name, Counted.calls)

# Stability: equal keys keep their order, with and without reverse.
pairs = [(rand() % 5, i) for i in range(300)]
print(sorted(pairs, key=lambda p: p[0])[:12])
print(sorted(pairs, key=lambda p: p[0], reverse=True)[:12])
print([i for _, i in sorted(pairs, key=lambda p: -p[0])][:20])

# A failing sort leaves the items in the order it reached.
for data in [
    [5, 3, 1, "a", 2, 0],
    [rand() / 7 for _ in range(100)] + ["x"] + [rand() / 7 for _ in range(100)],
    [rand() % 100 for _ in range(200)] + [None],
    [(1, rand() % 9) for _ in range(80)] + [(1, "a")],
]:
    try:
        data.sort()
    except TypeError as e:
        print("TypeError", e)
    print(len(data), data[:6], data[-3:])

# A failing key function leaves the list as it was.
data = [3, 1, 2, 0]
try:
    data.sort(key=lambda v: 1 / v)
except ZeroDivisionError as e:
    print("ZeroDivisionError", e, data)

# The list is empty to the key function; what it adds makes the sort fail.
seen = []
data = [3, 1, 2]


def peek(v):
    seen.append(len(data))
    data.append(v)
    return v


try:
    data.sort(key=peek)
except ValueError as e:
    print("ValueError", e, data, seen)

# Keys of one kind, and mixes that take the generic comparison.
nan = float("nan")
for data in [
    [rand() % 2000 - 1000 for _ in range(200)],
    [rand() / 3.0 - 1e8 for _ in range(200)],
    [3.0, nan, 1.0, 2.0, nan, 0.5],
    [0.0, -0.0, 0.0, -0.0],
    ["b", "a", "é", "ä", "z", "€", "😀", "", "ab", "a\x00"],
    [str(rand() % 500) for _ in range(200)],
    [(rand() % 4, str(rand() % 3), rand() % 5 / 2) for _ in range(200)],
    [(1, 2), (1,), (), (1, 2, 0), (0, 9)],
    [(1, nan), (1, 0.5), (0, nan)],
    [True, 0, 2, False, 1, -1],
    [2**70, 5, -2**65, 3.5, 0, 10**20 + 0.5],
    [1, 2.5, 0, -1.5, 2**64],
]:
    ordered = sorted(data)
    print(ordered[:8], ordered[-3:], sorted(data, reverse=True) == ordered[::-1])

for bad in [[1, "a"], [(1, 2), (1, "x")], [1.5, "2"], [("a", 1), ("a", None)], [{1}, {2}, {0, 1}]]:
    try:
        print(sorted(bad))
    except TypeError as e:
        print("TypeError", e)

print(sorted("hello world"), sorted({3: 1, 1: 2}), sorted(range(10, 0, -3)))
print(sorted([[3, 1], [2, 9], [3, 0]]), sorted([b"b", b"a"]))
