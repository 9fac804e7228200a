# Generator expressions are lazy generators: the outermost iterable is taken at creation,
# everything else (free names included) when the generator runs.
seen = []


def noisy(x):
    seen.append(x)
    return x


print(any(noisy(x) for x in [0, 1, 2, 3]), seen)
print(all(noisy(x) < 1 for x in [0, 5, 6]), seen)

scale = 2
g = (x * scale for x in range(3))
scale = 10
print(list(g), list(g))

source = [1, 2]
lazy = (x for x in source)
source = [7, 8, 9]
print(list(lazy))

try:
    (x for x in 5)
except TypeError as e:
    print("at creation:", e)

bad = (1 / x for x in [1, 0])
print(bad.__next__())
try:
    bad.__next__()
except ZeroDivisionError as e:
    print("at step:", e)

pairs = ((a, b) for a in range(3) for b in range(a) if (a + b) % 2)
print(list(pairs))
nested = (sum(y for y in range(x)) for x in range(5))
print(list(nested))
print(sorted(x % 3 for x in range(7)), tuple(c.upper() for c in "ab"), set(x for x in "aab") == {"a", "b"})
print(max(len(w) for w in ["a", "abc", "ab"]), min((v for v in [3, 1, 2])), sum(i for i in range(101)))
print({k: v for k, v in ((i, i * i) for i in range(3))})
print(list(x for x in (y for y in (z for z in range(3)))))


def closure_over_loop():
    gens = []
    for i in range(3):
        gens.append((i * j for j in range(2)))
    return [list(g) for g in gens]


print(closure_over_loop())


def late_binding():
    base = 1
    g = (base + k for k in range(3))
    base = 100
    return list(g)


print(late_binding())
x = "module x"
print(list(x for x in range(2)), x)
g = (i for i in range(2))
print(type(g).__name__, g.__iter__() is g)
print([f() for f in (lambda: x for x in range(3))])
print([f() for f in list(lambda: x for x in range(3))])
print(list((a, b, c, d, e) for a, b, c, d, e in [(1, 2, 3, 4, 5)]))
