# Missing module attributes are AttributeErrors; heapq.merge; copies of arrays.
import array
import copy
import heapq
import math

print(getattr(math, "missing", "default"), hasattr(math, "missing"), hasattr(math, "pi"))
try:
    math.missing
except AttributeError as e:
    print("AttributeError", e)
try:
    from math import missing
except ImportError as e:
    print("ImportError", str(e).split(" (")[0])

print(list(heapq.merge([1, 4, 7], [2, 5, 8], [3])), list(heapq.merge()), list(heapq.merge([], [1])))
print(list(heapq.merge(["a", "CC", "bbb"], ["DD", "e"], key=len)))
print(list(heapq.merge([7, 4, 1], [8, 5, 2], reverse=True)))
print(list(heapq.merge([(1, "first")], [(1, "second")], key=lambda t: t[0])))
print(list(heapq.merge([(1, "x")], [(1, "y")], key=lambda t: t[0], reverse=True)))
merged = heapq.merge(iter([1, 3]), iter([2]))
print(next(merged), list(merged))
try:
    list(heapq.merge([object()], [object()]))
except TypeError as e:
    print("TypeError", e)

a = array.array("i", [1, 2, 3])
shallow, deep = copy.copy(a), copy.deepcopy([a, a])
shallow.append(4)
deep[0].append(5)
print(a, shallow, deep, deep[0] is deep[1], type(shallow).__name__)
