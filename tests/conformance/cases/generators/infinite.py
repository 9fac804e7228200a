# Endless generators consumed partly, by next, zip and hand-written itertools-style helpers.
def count(start=0, step=1):
    n = start
    while True:
        yield n
        n += step


def take(n, iterable):
    it = iter(iterable)
    out = []
    for _ in range(n):
        out.append(next(it))
    return out


def islice(iterable, stop):
    for i, item in zip(range(stop), iterable):
        yield item


def cycle(items):
    while True:
        yield from items


def takewhile(pred, iterable):
    for x in iterable:
        if not pred(x):
            return
        yield x


c = count(5)
print(next(c), next(c), next(c, "unused"))
print(take(4, count(0, 3)))
print(list(zip("abc", count(1))))
print(list(islice(cycle([1, 2]), 5)))
print(list(takewhile(lambda x: x < 20, (n * n for n in count()))))
print(list(enumerate(islice(count(100, -7), 3))))
evens = (n for n in count() if n % 2 == 0)
print([next(evens) for _ in range(4)], next(evens))
exhausted = iter([])
print(next(exhausted, "default"))
