# for loops unpacking the pairs of enumerate and of a zip of two iterables into two local names:
# big counts, a break and the iterator resumed after it, StopIteration from the source, unequal
# lengths, an empty source, a strict zip, and the names left bound after the loop.
out = []
def f(xs, ys):
    r = []
    for i, x in enumerate(xs):
        r.append((i, x))
    for i, x in enumerate(xs, 10**20):
        r.append((i, x))
    for a, b in zip(xs, ys):
        r.append((a, b))
    for a, b in enumerate(iter(xs)):
        if a == 1:
            break
    else:
        r.append("no break")
    e = enumerate(xs)
    for a, b in e:
        if a == 1:
            break
    r.append(next(e))
    for a, b in e:
        r.append(("rest", a, b))
    r.append(list(e))
    def gen():
        yield 1
        raise StopIteration
    try:
        for a, b in enumerate(gen()):
            r.append(b)
    except RuntimeError as err:
        r.append(str(err))
    for a, b in zip("ab", "xyz"):
        r.append(a + b)
    for a, b in enumerate([]):
        r.append("never")
    else:
        r.append("empty")
    try:
        for a, b in zip([1], [2], strict=True):
            r.append(a)
        for a, b in zip([1, 2], [2], strict=True):
            r.append(a)
    except ValueError as err:
        r.append(str(err))
    return r
print(f([5, 6, 7], "pqrs"))
x = None
for x, y in enumerate("ab"):
    pass
print(x, y)
