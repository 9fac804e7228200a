# Each step of a lazy itertool reads its input as CPython's does: partly consumed inputs go on
# where they stopped, failures surface from the step that met them, and user iterators see
# the same calls.
from itertools import (accumulate, chain, dropwhile, filterfalse, islice, pairwise, starmap,
                       takewhile)


class Loud:
    def __init__(self, items):
        self.items = list(items)

    def __iter__(self):
        print("  iter", self.items)
        return iter(self.items)


# The iterator given is shared: what a step leaves unread stays for the next reader.
it = iter(range(10))
print(list(islice(it, 2)), next(it), list(islice(it, 1, 6, 2)), list(it))
it = iter(range(10))
s = islice(it, 2, 8, 3)
print(next(s), next(it), next(s), list(s), next(it))
print(list(islice(islice(range(100), 5, None, 2), 3, 9, 2)), list(islice(range(5), 0)))
print(list(chain(Loud("ab"), [], Loud(""), "c")), list(chain.from_iterable([Loud([1]), (2, 3)])))
print(list(chain(iter([1]), iter([]), iter([2, 3]))))
print(list(accumulate(chain([1, 2], [3]))), list(accumulate("abc")),
      list(accumulate([1, 2, 3], lambda a, b: a * b, initial=5)))
print(list(starmap(max, ["ab", [3, 1], (0, 4), iter([5, 9])])))
print(list(pairwise(iter([]))), list(pairwise([1])), list(pairwise("abcd")))
print(list(takewhile(lambda v: v < 3, iter([1, 2, 3, 1]))), list(dropwhile(str.isdigit, "12ab3")))
print(list(filterfalse(None, [0, 3, None, "x", ""])), list(filterfalse(str.isupper, "aBcD")))

# An ended step stays ended, even when its input gets more.
source = [1, 2]
p = pairwise(source)
print(list(p), source.append(3), list(p))
t = takewhile(lambda v: v < 2, [1, 5, 1])
print(list(t), list(t))
s = islice([1, 2, 3], 2)
print(list(s), list(s))


def failing(n):
    yield from range(n)
    raise KeyError("deep")


for make in [lambda: chain([0], failing(2)), lambda: islice(failing(1), 3),
             lambda: accumulate(failing(2)), lambda: pairwise(failing(3)),
             lambda: starmap(pow, [(2, 3), (2, "x")]), lambda: takewhile(lambda v: 1 / v, [1, 0]),
             lambda: dropwhile(lambda v: v.upper(), ["a", 1]), lambda: chain([1], 5),
             lambda: starmap(pow, [1]), lambda: accumulate([1, "a"]), lambda: islice([1], "a")]:
    got = []
    try:
        for v in make():
            got.append(v)
    except Exception as e:
        print(got, type(e).__name__, e)

# A generator that ends inside a step is finished; the step's own end is StopIteration.
g = (v for v in range(3))
c = chain(g, "z")
print(next(c), list(c), list(g), next(c, "end"))


class Steps(islice):
    def __next__(self):
        return "own " + str(super().__next__())


print(list(Steps("abc", 2)), isinstance(Steps("", 0), islice))


class Counted(chain):
    pass


print(list(Counted("ab", "c")), type(Counted()).__name__)

# groupby's groups read the shared input as CPython's do: a group left behind is empty.
from itertools import groupby

keys = groupby("aaabbcdd")
k1, g1 = next(keys)
print(k1, next(g1))
k2, g2 = next(keys)
print(k2, list(g1), list(g2), list(g2))
print([(k, list(g)) for k, g in groupby([1, 1.0, True, 2, 2.0], key=lambda v: v)])
print([(k, len(list(g))) for k, g in groupby(Loud("xxy"))], list(groupby([])))
print([k for k, g in groupby("aabbbc")], [list(g) for k, g in groupby("ab", key=str.upper)])
groups = list(groupby(iter([3, 3, 4])))
print([(k, list(g)) for k, g in groups])
for make in [lambda: groupby(failing(2)), lambda: groupby([1, "a"], key=lambda v: v + 1)]:
    got = []
    try:
        for k, g in make():
            got.append((k, list(g)))
    except Exception as e:
        print(got, type(e).__name__, e)
