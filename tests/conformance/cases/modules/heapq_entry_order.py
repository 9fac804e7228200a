# Heap entries ordered by their first items, and by later ones where those tie or are not ints:
# lists and tuples of ints, floats, bools, strs, the same entry twice, mixed kinds refused.
import heapq

entries = [[5, 1, "e"], [2, 0, "b"], [5, 0, "d"], [2.5, 3, "c"], [True, 9, "a"], [-3, 2, "z"]]
heap = []
for e in entries:
    heapq.heappush(heap, e)
print([heapq.heappop(heap)[2] for _ in range(len(entries))])

tuples = [(3, "c"), (1, "a"), (3, "b"), (2, "x"), (1, "A")]
heapq.heapify(tuples)
print([heapq.heappop(tuples) for _ in range(5)])

same = [0, "x"]
heap = [same, same, [0, "w"]]
heapq.heapify(heap)
print(heap)

print(list(heapq.merge([[1, "a"], [4, "d"]], [[1, "b"], [2, "c"]], [[0, "z"]])))
print(list(heapq.merge([(2, 1), (2, 3)], [(2, 2)], key=None)))
words = [["b", 2], ["a", 1], ["c", 0]]
heapq.heapify(words)
print(heapq.heappop(words), words)

for mixed in ([[1], (2,)], [[1, 2], [[1], 2]], [(None,), (1,)]):
    try:
        heapq.heapify(mixed)
        print("ordered", mixed)
    except TypeError as e:
        print("TypeError", e)


class Key:
    def __init__(self, k):
        self.k = k

    def __lt__(self, other):
        print("lt", self.k, other.k)
        return self.k < other.k


heap = [[1, Key("b")], [1, Key("a")], [0, Key("c")]]
heapq.heapify(heap)
print([e[1].k for e in heap])
