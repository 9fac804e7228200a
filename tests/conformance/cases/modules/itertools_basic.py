# itertools: combinatorics, filters, grouping and slicing, as lists of what each yields.
import itertools as it
from itertools import chain, groupby, islice


def gen():
    n = 0
    while True:
        yield n
        n += 1


print(list(chain([1, 2], "ab", (3,))), list(chain.from_iterable([[1], [2, 3]])))
print(list(it.product("ab", [0, 1])), list(it.product([1, 2], repeat=2)), list(it.product()))
print(list(it.permutations([1, 2, 3])), list(it.permutations("abc", 2)), list(it.permutations([], 0)))
print(list(it.combinations(range(4), 2)), list(it.combinations("ab", 3)), list(it.combinations("ab", 0)))
print(list(it.combinations_with_replacement("abc", 2)), list(it.combinations_with_replacement([], 1)))
print(list(it.accumulate([1, 2, 3, 4])), list(it.accumulate([1, 2, 3], lambda a, b: a * b, initial=10)))
print([(k, list(g)) for k, g in groupby("aabbbc")], [(k, list(g)) for k, g in groupby([1, 3, 2, 4], key=lambda x: x % 2)])
print(list(it.starmap(pow, [(2, 3), (3, 2)])), list(it.takewhile(lambda x: x < 3, gen())), list(it.dropwhile(lambda x: x < 3, [1, 4, 1])))
print(list(it.filterfalse(lambda x: x % 2, range(6))), list(it.filterfalse(None, [0, 1, "", "a"])), list(it.compress("abcd", [1, 0, 1])))
print(list(it.pairwise("abcd")), list(it.zip_longest("ab", [1, 2, 3], fillvalue="-")), list(it.repeat("x", 3)))
print(list(islice(gen(), 5)), list(islice("abcdefg", 2, None, 2)), list(islice(range(10), 1, 6, 2)), list(islice(gen(), 3, 6)))
a, b = it.tee([1, 2, 3])
print(list(a), list(b), list(it.tee("xy", 3)[2]))
for f in [lambda: it.combinations("ab", -1), lambda: it.islice([], -1), lambda: it.product([1], foo=2), lambda: it.permutations()]:
    try:
        f()
    except (ValueError, TypeError) as e:
        print(type(e).__name__, e)
print(list(islice(it.count(), 4)), list(islice(it.count(10, 5), 3)), list(islice(it.count(0.5, 0.25), 3)), list(islice(it.cycle("ab"), 5)))
print(list(zip(it.count(1), "xyz")), list(islice(it.repeat(7), 3)), next(it.count(3)), list(it.takewhile(lambda x: x < 4, it.count())))
