# Making the lazy itertools: the arguments each takes as they are, the ones it checks or
# converts, what iter() of an argument runs at once, and subclasses.
import itertools
from itertools import islice, chain, accumulate, starmap, takewhile, dropwhile
from itertools import filterfalse, compress


class Index:
    def __init__(self, n):
        self.n = n

    def __index__(self):
        return self.n


class Loud:
    def __iter__(self):
        print("iter called")
        return iter([1, 2, 3])


class Broken:
    def __iter__(self):
        raise KeyError("no iter")


def attempt(label, make):
    try:
        value = make()
        print(label, list(value))
    except Exception as e:
        print(label, type(e).__name__, e)


cases = [
    ("islice stop", lambda: islice(range(10), 3)),
    ("islice start stop", lambda: islice(range(10), 2, 5)),
    ("islice step", lambda: islice(range(10), 1, 9, 3)),
    ("islice none stop", lambda: islice(range(5), None)),
    ("islice none all", lambda: islice(range(5), None, None, None)),
    ("islice bool stop", lambda: islice(range(5), True)),
    ("islice index stop", lambda: islice(range(9), Index(4))),
    ("islice index start", lambda: islice(range(9), Index(2), Index(7), Index(2))),
    ("islice big stop", lambda: islice(range(5), 2**63)),
    ("islice max stop", lambda: islice(range(5), 2**63 - 1)),
    ("islice negative stop", lambda: islice(range(5), -1)),
    ("islice negative start", lambda: islice(range(5), -1, 3)),
    ("islice zero step", lambda: islice(range(5), 0, 3, 0)),
    ("islice float stop", lambda: islice(range(5), 2.0)),
    ("islice str start", lambda: islice(range(5), "a", 3)),
    ("islice one arg", lambda: islice(range(5))),
    ("islice five args", lambda: islice(range(5), 1, 2, 3, 4)),
    ("islice keyword", lambda: islice(range(5), stop=3)),
    ("islice not iterable", lambda: islice(5, 3)),
    ("islice bad stop before iter", lambda: islice(Loud(), -1)),
    ("islice broken iter", lambda: islice(Broken(), 2)),
    ("chain", lambda: chain([1], (2, 3), "ab")),
    ("chain empty", lambda: chain()),
    ("chain not iterable late", lambda: islice(chain([1], 5), 1)),
    ("chain not iterable", lambda: chain([1], 5)),
    ("chain keyword", lambda: chain([1], x=2)),
    ("accumulate", lambda: accumulate([1, 2, 3])),
    ("accumulate func", lambda: accumulate([1, 2, 3], max)),
    ("accumulate initial", lambda: accumulate([1, 2], initial=10)),
    ("accumulate func keyword", lambda: accumulate([1, 2], func=min)),
    ("accumulate three", lambda: accumulate([1, 2], max, 3)),
    ("accumulate none", lambda: accumulate()),
    ("accumulate not iterable", lambda: accumulate(3)),
    ("starmap", lambda: starmap(pow, [(2, 3), [3, 2]])),
    ("starmap one", lambda: starmap(pow)),
    ("starmap not iterable", lambda: starmap(pow, 3)),
    ("starmap not callable", lambda: starmap(3, [(1,)])),
    ("takewhile", lambda: takewhile(lambda x: x < 3, range(10))),
    ("takewhile three", lambda: takewhile(bool, [1], [2])),
    ("takewhile not iterable", lambda: takewhile(bool, 1)),
    ("dropwhile", lambda: dropwhile(lambda x: x < 3, range(6))),
    ("dropwhile keyword", lambda: dropwhile(bool, [1], x=1)),
    ("filterfalse", lambda: filterfalse(lambda x: x % 2, range(6))),
    ("filterfalse none", lambda: filterfalse(None, [0, 1, "", "a"])),
    ("filterfalse one", lambda: filterfalse(None)),
    ("compress", lambda: compress("abcdef", [1, 0, 1, 1])),
    ("compress keywords", lambda: compress(data="abc", selectors=[0, 1, 1])),
    ("compress one", lambda: compress("abc")),
    ("compress not iterable", lambda: compress("abc", 3)),
    ("iter at once", lambda: takewhile(bool, Loud())),
]
for label, make in cases:
    attempt(label, make)


class Every(islice):
    pass


class Joined(chain):
    pass


print(list(Every(range(10), 1, None, 4)), type(Every(range(3), 1)).__name__)
print(list(Joined([1], [2])))
it = iter(range(10))
first = islice(it, 2)
print(list(first), list(islice(it, 3)), next(it))
print(type(islice(range(3), 1)).__name__, type(chain()).__name__, type(accumulate([])).__name__)


def numbers(n):
    for i in range(n):
        yield i


print(list(islice(chain(numbers(7), range(7, 12)), 1, None, 3)))
print(list(islice(islice(range(30), 2, None, 2), 0, 9, 4)), list(islice(iter([1, 2, 3]), 5, 9)))
print(list(islice(takewhile(lambda x: x < 20, numbers(100)), 3, 19, 5)))
try:
    next(islice(chain([1], 7), 1, None))
except TypeError as e:
    print("TypeError", e)
