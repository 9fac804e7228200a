# heapq keeps CPython's item order in the list; bisect searches and inserts with `<` only.
import bisect
import heapq

h = []
for v in [5, 3, 8, 1, 9, 2, 7]:
    heapq.heappush(h, v)
print(h, heapq.heappop(h), h, heapq.heappushpop(h, 0), heapq.heapreplace(h, 10), h)
xs = [9, 4, 7, 1, 8, 2]
heapq.heapify(xs)
print(xs, [heapq.heappop(xs) for _ in range(3)], xs)
words = ["pear", "fig", "banana", "kiwi", "apple"]
print(heapq.nsmallest(2, words), heapq.nlargest(2, words, key=len), heapq.nsmallest(0, words))
pairs = [(2, "b"), (1, "z"), (2, "a")]
heapq.heapify(pairs)
print(pairs, heapq.heappop(pairs))
a = [1, 2, 2, 2, 5]
print(bisect.bisect_left(a, 2), bisect.bisect_right(a, 2), bisect.bisect(a, 0), bisect.bisect_left(a, 9))
print(bisect.bisect_left(a, 2, 2), bisect.bisect_right(a, 2, 0, 2), bisect.bisect(a, 3, hi=4))
bisect.insort(a, 3)
bisect.insort_left(a, 2)
print(a)
records = [("a", 1), ("b", 4), ("c", 9)]
bisect.insort(records, ("x", 5), key=lambda r: r[1])
print(records, bisect.bisect_left(records, 4, key=lambda r: r[1]))
for f in [lambda: heapq.heappop([]), lambda: heapq.heappush((), 1), lambda: heapq.heapreplace([], 1),
          lambda: bisect.bisect(a, 1, -1), lambda: heapq.heappush([1], "a")]:
    try:
        f()
    except (IndexError, TypeError, ValueError) as e:
        print(type(e).__name__, e)
