# Tuples and lists of ints order by their first differing item, then by length; any other item on the way
# is compared by its own rules, as heaps and sorts of such tuples see it.
import heapq

pairs = [((1, 2), (1, 3)), ((1,), (1, 0)), ((1, 2), (1, 2)), ((), ()), ((), (0,)),
         ((2**70, 1), (2**70, 0)), ((1, "a"), (1, "b")), ((1, 2.5), (1, 3)), ((True, 0), (1, 1)),
         ((1, float("nan")), (1, 2)), ((-5, 0), (-(2**63), 0)), ((0, [1]), (0, [0])),
         ([1, 2], [1, 3]), ([], []), ([4], [4, 0]), ([0, "b"], [0, "a"]), ([7, 1], [6, 9])]
for x, y in pairs:
    print(x, y, x < y, x <= y, x > y, x >= y)
for x, y in [((1, "a"), (1, 2)), ((0, None), (0, None)), ((0, None), (1, None))]:
    try:
        print(x < y)
    except TypeError as e:
        print("TypeError", e)

heap = []
for i in range(40):
    heapq.heappush(heap, ((i * 7) % 5, -i, i % 3))
print([heapq.heappop(heap) for _ in range(12)], heap[:5])
print(sorted([(3, 1), (1, 2, 0), (1, 2), (2,), (1, 1, 1)]), min((4, 0), (4,)), max((0, 9), (1,)))
print(list(heapq.merge([1, 3, 5], [2, 3, 4], [0, 9])), list(heapq.merge([[1, 2], [3]], [[1, 1]])))
