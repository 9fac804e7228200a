# The builtins that consume a whole iterable, and zip and enumerate in loops, over generator
# expressions and generator functions: items, errors raised midway, StopIteration inside the
# body, a generator stepping itself, and a generator stepped again by the consumer's own calls.
def gen(n, fail_at=None):
    for i in range(n):
        if i == fail_at:
            raise KeyError(i)
        yield i


consumers = [sum, tuple, list, set, frozenset, any, all, min, max, sorted, dict.fromkeys,
             "-".join]
for consume in consumers:
    name = getattr(consume, "__name__", "?")
    print(name, consume(str(x) if name == "join" else x for x in range(1, 6)))
    try:
        consume(str(x) if name == "join" else x for x in gen(4, fail_at=2))
    except KeyError as e:
        print(name, "KeyError", e)
    made = gen(3)
    consume(str(x) if name == "join" else x for x in made)
    try:
        print(name, "again", consume(str(x) if name == "join" else x for x in made))
    except ValueError as e:
        print(name, "again", e)

print(dict((k, k * k) for k in range(4)), dict(zip(gen(3), "abc")))
print(max((x % 4 for x in range(10)), default=None), min((x for x in ()), default="empty"))


def stops():
    yield 1
    raise StopIteration("inside")


for consume in (sum, tuple, set, max, sorted, any):
    try:
        consume(stops())
    except RuntimeError as e:
        print(consume.__name__, type(e).__name__, e, repr(e.__cause__))

for consume in (sum, tuple, list, set, all):
    g = (next(g) for _ in range(3))
    try:
        consume(g)
    except ValueError as e:
        print(consume.__name__, e)

# The key function steps the generator being consumed between items.
g = (x for x in range(10))
print(max(g, key=lambda x: next(g, -1)), list(g))
g = (x for x in range(10))
print(sorted(g, key=lambda x: -next(g, 0)))

total = 0
for i, x in enumerate(y * 3 for y in range(4)):
    total += i * x
for a, b in zip(gen(5), (c for c in "xyz")):
    print(a, b, end=" ")
print(total)
try:
    for a, b in zip(gen(2), gen(3), strict=True):
        print(a, b)
except ValueError as e:
    print(e)
try:
    for i, x in enumerate(gen(5, fail_at=3)):
        print(i, x, end=" ")
except KeyError as e:
    print("KeyError", e)
