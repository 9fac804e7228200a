# bisect over lists, tuples, ranges and list subclasses, with ints, mixed numbers and keys;
# a key that empties the list meanwhile makes the next read fail as CPython's does.
import bisect

data = [1, 3, 3, 5, 8, 13]
for x in (0, 3, 4, 13, 14, 3.5, True):
    print(x, bisect.bisect_left(data, x), bisect.bisect_right(data, x),
          bisect.bisect_left(tuple(data), x, 1, 4), bisect.bisect(range(0, 20, 2), x))


class Listed(list):
    pass


print(bisect.bisect_left(Listed(data), 6), bisect.bisect_left(data, 6, key=lambda v: v * 2))
print(bisect.bisect_left([(1, "a"), (2, "b")], (2, "a")), bisect.bisect_left(["a", "c"], "b"))
shrinking = list(range(10))


def key(v):
    shrinking.clear()
    return v


try:
    bisect.bisect_left(shrinking, 5, key=key)
except IndexError as e:
    print("IndexError:", e)
try:
    bisect.bisect_left([1, "a", 3], 2)
except TypeError as e:
    print("TypeError:", e)
sorted_values = []
for v in (5, 1, 4, 1, 5, 9, 2, 6):
    bisect.insort(sorted_values, v)
print(sorted_values)


# hi is an optional index: a value no index-sized int holds names its own type, one without
# __index__ is refused by name; lo is read as a plain ssize_t.
class Big:
    def __index__(self):
        return 2**64


class NoIndex:
    pass


for hi in (2**64, -2**64, Big(), NoIndex(), 1.5, True, 2**63, None, -1):
    for fn in (bisect.bisect, bisect.insort_left):
        try:
            print("hi", type(hi).__name__, fn([1, 2], 1, 0, hi))
        except Exception as e:
            print("hi", type(hi).__name__, type(e).__name__, e)
for lo in (2**64, -1, Big()):
    try:
        print("lo", bisect.bisect_left([1, 2], 1, lo))
    except Exception as e:
        print("lo", type(lo).__name__, type(e).__name__, e)
