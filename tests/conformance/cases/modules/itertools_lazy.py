# The lazy itertools read their inputs one item at a time, over any iterable, endless ones too.
from itertools import (accumulate, chain, compress, count, cycle, dropwhile, filterfalse,
                       groupby, islice, pairwise, starmap, takewhile, tee, zip_longest)

it = iter("abcd")
print(list(zip_longest(it, it)))
print(list(zip_longest("ab", [1, 2, 3], fillvalue="-")), list(zip_longest()))
print(list(islice(chain([0], count(1)), 3)), list(chain.from_iterable(["ab", "", "c"])))
print(list(islice(count(), 2, 20, 5)), list(islice("abcdef", None)), list(islice("abc", 1, None)))
a, b = tee(count())
print(next(a), next(a), next(a), next(b), list(islice(b, 3)))
x, y = tee("abc", 2)
print(list(x), list(y), tee("ab", 0))
print(list(islice(accumulate(count(1)), 5)), list(accumulate([1, 2, 3], initial=10)))
print(list(accumulate([3, 1, 4], max)), list(accumulate([])))
print(list(islice(starmap(pow, zip(count(1), cycle([2]))), 4)))
print(list(islice(filterfalse(lambda n: n % 3, count()), 4)), list(filterfalse(None, [0, 1, "", "x"])))
print(list(islice(dropwhile(lambda n: n < 5, count()), 3)), list(takewhile(lambda c: c != "c", "abcab")))
print(list(islice(pairwise(count()), 3)), list(pairwise("a")))
print(list(islice(compress(count(), cycle([1, 0, 0])), 4)))
print(type(chain()).__name__, type(islice("", 0)).__name__, type(tee([])[0]).__name__,
      isinstance(chain(), chain))

# Side effects run when the items are asked for, as in CPython.
def noisy(n):
    for i in range(n):
        print("  produce", i)
        yield i

m = map(str, islice(noisy(5), 1, 4, 2))
print("made")
print(list(m))
g = groupby(noisy(3), key=lambda v: v < 2)
print("grouped")
for key, group in g:
    print(key, list(group))

print([(k, list(v)) for k, v in groupby("aabbbca")])
groups = list(groupby("aabbc"))
print([(k, list(v)) for k, v in groups])
keys = groupby([1, 1, 2, 3, 3], key=lambda v: v % 2)
k1, g1 = next(keys)
print(k1, next(g1), next(keys)[0], list(g1))

for call in [lambda: islice("abc", -1), lambda: islice("abc", 0, 3, -1), lambda: islice("abc", "x"),
             lambda: islice("abc"), lambda: islice(1, 2), lambda: zip_longest(1), lambda: tee([], -1),
             lambda: starmap(pow), lambda: takewhile(bool), lambda: compress("a"),
             lambda: groupby(), lambda: accumulate(), lambda: list(chain(1)),
             lambda: pairwise(), lambda: zip_longest(x=1)]:
    try:
        call()
        print("no error")
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)
