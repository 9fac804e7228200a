# Comprehensions and generator expressions reading names of the enclosing function: many alive
# at once, outliving their frames, nested inside each other, recursive, and with closures made
# inside them that capture their variables.
def makers(n):
    base = 10
    gens = [(x + base + k for x in range(3)) for k in range(n)]
    return gens


gens = makers(40)
print([list(g) for g in gens[::7]], sum(sum(g) for g in gens))


def nested(a):
    b = a * 2
    return [[(a, b, i, j) for j in range(i) if (j + b) % 3] for i in (k + a for k in range(4))]


print(nested(1), nested(2)[-1])


def closures(scale):
    fs = [lambda y, x=x: (x + y) * scale for x in range(3)]
    gs = [lambda: x * scale for x in range(3)]
    return [f(1) for f in fs], [g() for g in gs]


print(closures(5))


def walk(depth, tag):
    if depth == 0:
        return [tag]
    return [item for k in range(2) for item in walk(depth - 1, tag + str(k)) if item[-1] in tag + "01"]


print(walk(3, "t"))


def late(values):
    limit = 2
    g = (v for v in values if v > limit)
    limit = 4
    return g


g = late([1, 3, 5, 7])
print(next(g), list(g))


def failing(xs):
    offset = 1
    return [10 // (x - offset) for x in xs]


try:
    failing([3, 2, 1])
except ZeroDivisionError as e:
    print(type(e).__name__, e)
