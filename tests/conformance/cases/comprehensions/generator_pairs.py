# Generator expressions whose clause takes the pairs of an enumerate or a zip of two iterables
# into two names: stepped lazily, partly, nested, thrown into, and ending as their iterators do.
a, b = [1, 2, 3, 4], "wxyz"
print(sum(i * x for i, x in enumerate(a)), list(c * n for n, c in zip(a, b)))
print(list((i, c) for i, c in enumerate(b, 10) if i % 2), list(p for p, q in zip(a, b[:2])))
gen = ((x, y) for x, y in zip(a, b))
print(next(gen), next(gen), list(gen), list(gen))
shared = zip(a, b)
gen = (x for x, y in shared)
print(next(gen), next(shared), list(gen))
print(list((x, y, z) for x, y in enumerate("ab") for z in range(x + 1)))
print(list((x, y, z) for z in range(2) for x, y in zip(a, "pq")))
print(list(x + y for x, y in zip(a, a) if x > 1 if y < 4))
print(list((i, r) for i, (r, s) in enumerate(zip(a, b))))
print(list(x for x, y, z in zip(a, b, a)), list(t for t in zip(a, b)))


def failing():
    yield 1
    raise KeyError("inner")


try:
    print(list(x for x, y in zip(failing(), a)))
except KeyError as e:
    print("KeyError", e)
try:
    print(list(x for x, y in zip(a, b[:2], strict=True)))
except ValueError as e:
    print("ValueError", e)
gen = (x for x, y in zip(a, b))
next(gen)
try:
    gen.throw(IndexError("thrown"))
except IndexError as e:
    print("IndexError", e, list(gen))
x, y = "outer", "names"
print(list(x for x, y in enumerate(a)), x, y)
