# for loops and comprehensions unpacking the pairs of enumerate and of a zip of two iterables
# into two local names or two module variables: big counts, a break and the iterator resumed
# after it, StopIteration from the source, unequal lengths, an empty source, a strict zip, and
# the names left bound after the loop.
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
for x, y in zip("cd", [1, 2, 3]):
    if y == 2:
        break
else:
    print("no break")
print(x, y)

# The same pairs taken by comprehension clauses and a generator expression.
xs = [5, 6, 7]
print([(i, x) for i, x in enumerate(xs)], {i: x for i, x in enumerate("ab", 10**20)}, {a + b for a, b in zip("ab", "xyz")})
print([(i, j, a) for i, a in enumerate(xs) if i != 1 for j, b in zip(xs, "pq") if j > 5])
e = enumerate(xs)
print([i for i, x in e if i < 1], list(e))
def gen():
    yield 1
    raise StopIteration
try:
    print([b for a, b in enumerate(gen())])
except RuntimeError as err:
    print(err)
def f():
    return [a * b for a, b in zip(range(3), range(3, 6))], [x for x, y in zip([1], [2], strict=True)]
print(f())
try:
    [a for a, b in zip([1, 2], [2], strict=True)]
except ValueError as err:
    print(err)
try:
    [a for a, b in enumerate(5)]
except TypeError as err:
    print(err)
print(sum(a * b for a, b in zip(xs, xs)))
