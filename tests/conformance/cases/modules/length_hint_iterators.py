import collections
import itertools
import operator as o


def hint(it, *default):
    try:
        return o.length_hint(it, *default)
    except Exception as e:
        return f"{type(e).__name__}: {e}"


def advanced(it, n):
    for _ in range(n):
        next(it)
    return it


# A list iterator counts against the list's current length.
L = [1, 2, 3]
it = advanced(iter(L), 1)
print(hint(it))
L.append(4)
print(hint(it))
L.clear()
print(hint(it))
it = iter([1])
print(list(it), hint(it))

print(hint(advanced(iter("héllo"), 2)), hint(advanced(iter("hello"), 4)), hint(iter("")))
print(hint(advanced(iter((1, 2, 3)), 1)), hint(iter(b"abc")), hint(iter(bytearray(b"ab"))))
print(hint(advanced(iter(range(10)), 3)), hint(iter(range(2**62))), hint(iter(range(2**70))))
print(hint(advanced(iter(range(0, 100, 7)), 2)), hint(iter(range(5, 0))))

# Dict and set walks give nothing left once the container changed size.
for make in (lambda d: iter(d), lambda d: iter(d.values()), lambda d: iter(d.items()),
             lambda d: reversed(d), lambda d: reversed(d.items())):
    d = {1: 2, 3: 4, 5: 6}
    del d[3]
    d[7] = 8
    it = advanced(make(d), 1)
    before = hint(it)
    d[9] = 1
    print(before, hint(it))
s = {1, 2, 3}
it = advanced(iter(s), 1)
print(hint(it), hint(iter(frozenset("abcd"))))
s.add(7)
print(hint(it))

# Reverse walks.
print(hint(advanced(reversed([1, 2, 3]), 1)), hint(advanced(reversed((1, 2, 3)), 2)))
print(hint(advanced(reversed("abc"), 3)), hint(advanced(reversed(range(10)), 1)))
L = [1, 2, 3]
it = reversed(L)
L.pop()
print(hint(it))

dq = collections.deque([1, 2, 3])
print(hint(advanced(iter(dq), 1)), hint(reversed(dq)))

# Iterators CPython gives no hint for fall back on the default.
print(hint(map(str, [1]), 7), hint(enumerate([1, 2]), 7), hint(zip([1]), 7),
      hint(filter(None, [1]), 7), hint(itertools.count(), 7))
print(hint(itertools.repeat(1, 5)), hint(itertools.repeat(1), 3))
print(hint(iter(collections.OrderedDict(a=1)), 9), hint(iter(memoryview(b"abc")), 7))


class Seq:
    def __getitem__(self, i):
        if i < 4:
            return i
        raise IndexError


class SizedSeq(Seq):
    def __len__(self):
        return 4

    def __reversed__(self):
        return reversed(list(self))


print(hint(advanced(iter(Seq()), 1), 5), hint(advanced(iter(SizedSeq()), 1), 5))
