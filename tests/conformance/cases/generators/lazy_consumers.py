# The lazy builtins and itertools step generators one item at a time, also endless ones.
import itertools
def count():
    n = 0
    while True:
        yield n
        n += 1
print(list(itertools.islice(count(), 5)))
print(list(zip("ab", count())), next(count()), list(map(str, itertools.islice(count(), 3))))
print(list(enumerate(x * 2 for x in range(3))), list(filter(None, (x % 2 for x in range(5)))))
def g():
    yield from itertools.count(10)
it = g()
print(next(it), next(it))
print(list(itertools.chain((x for x in "ab"), count.__name__)))
