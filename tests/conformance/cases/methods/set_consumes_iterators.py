# Set methods and Counter step an iterator item by item: intersection stops once the result
# is as large as the set, and a generator sees the set as it is being filled.
it = iter([1, 2, 3, 4])
print(sorted({1, 2}.intersection(it)), list(it))
print({5}.intersection(x for x in range(3)), {1, 2, 3}.intersection(iter('ab')))

s = {0}
def grow():
    for i in range(1, 4):
        yield i
        print("sees", sorted(s))
s.update(grow())
print(sorted(s))

d = {0}
def shrink():
    for i in range(3):
        print("left", sorted(d))
        yield i
d = {0, 1, 2, 9}
d.difference_update(shrink())
print(d, {1, 2}.issuperset(iter([1, 5, 2])), {1}.isdisjoint(iter([2, 3])))

import collections
c = collections.Counter()
def counted():
    for ch in "abca":
        yield ch
        print(dict(c))
c.update(counted())
c.subtract(iter("aa"))
print(c)
try:
    {1}.update([[]])
except TypeError as e:
    print(e)
try:
    collections.Counter(5)
except TypeError as e:
    print(e)
print({1: 2}.keys() | iter("ab") == {1, "a", "b"}, {1: 2}.keys() & iter([1, 3]))
