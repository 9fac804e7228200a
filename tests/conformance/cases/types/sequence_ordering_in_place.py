# Tuples and lists order item by item in place: ints, mixed numbers, nested sequences, items
# whose __eq__ or __lt__ run code (even code that changes the list being compared), and
# errors for unorderable items.
import heapq

print((1, 2) < (1, 3), (1, 2) < (1, 2), (1, 2) <= (1, 2), (2,) > (1, 9), (1, 2) < (1, 2, 0))
print([1, 2.5] < [1, 3], [1, (2, "a")] < [1, (2, "b")], (True, 1) < (1, 2), () < (0,))
print((1 << 70, 1) < (1 << 70, 2), (-1, 0) > (-(1 << 70), 0), [[1], [2]] >= [[1], [1, 5]])
nan = float("nan")
print((nan, 1) < (nan, 2), [nan] < [nan], (1, nan) < (1, 0))


class Loud:
    def __init__(self, v, log):
        self.v = v
        self.log = log

    def __eq__(self, other):
        self.log.append(("eq", self.v, other.v))
        return self.v == other.v

    def __lt__(self, other):
        self.log.append(("lt", self.v, other.v))
        return self.v < other.v


log = []
a = (Loud(1, log), Loud(2, log))
b = (Loud(1, log), Loud(3, log))
print(a < b, b > a, log)


class Shrinker:
    def __init__(self, target):
        self.target = target

    def __eq__(self, other):
        self.target.clear()
        return True


xs = [0, 0, 0]
ys = [0, 0, 0]
xs[0] = Shrinker(xs)
print(xs < ys, ys < xs, xs, len(ys))

for left, right in [((1, "a"), (1, 2)), ([None], [None, 1]), ([None], [None])]:
    try:
        print(left < right)
    except TypeError as e:
        print("TypeError", e)

heap = []
for i in range(50):
    heapq.heappush(heap, ((i * 7) % 11, -i, str(i)))
print([heapq.heappop(heap) for _ in range(6)], sorted([(2, "b"), (1, "z"), (2, "a")]))
