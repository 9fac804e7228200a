# Attribute sites answered at once: new instances filled by one __init__ in different orders,
# class values read through instances and then shadowed, chains whose middle changes, augmented
# attributes on numbers that leave the fast forms, and module functions read again.
import math


class Grow:
    LIMIT = 3

    def __init__(self, flip, many=False):
        if flip:
            self.b = "b"
        self.a = "a"
        if not flip:
            self.b = "b"
        if many:
            for k in range(14):
                setattr(self, f"x{k}", k)
        self.c = None


for flip, many in [(False, False), (False, False), (True, False), (False, True), (False, False)]:
    g = Grow(flip, many)
    print(list(vars(g))[:4], len(vars(g)), g.a, g.b, g.c, g.LIMIT)


def reads(o):
    return o.LIMIT, o.a


g = Grow(False)
print(reads(g), reads(g))
g.LIMIT = "own"
print(reads(g))
del g.LIMIT
Grow.LIMIT = 4
print(reads(g), reads(Grow(True)))
Grow.LIMIT = property(lambda self: "property")
print(reads(g))
del Grow.LIMIT
try:
    reads(g)
except AttributeError as e:
    print("AttributeError", e)


class Inner:
    def __init__(self, v):
        self.v = v


class Outer:
    def __init__(self, inner):
        self.inner = inner


def chain(o):
    return o.inner.v


o = Outer(Inner(1))
print(chain(o), chain(o))
o.inner = Inner("two")
print(chain(o))
o.inner = Grow
Grow.v = "class value"
print(chain(o))
o.inner = math
try:
    chain(o)
except AttributeError as e:
    print("AttributeError", e)
o.inner = Inner(3)
del o.inner.v
try:
    chain(o)
except AttributeError as e:
    print("AttributeError", e)


class Count:
    total = 0

    def __init__(self):
        self.n = 1
        self.f = 0.5


def bump(c, k):
    c.n += k
    c.f *= 2.0
    c.total += 1
    return c.n, c.f, c.total


c = Count()
for k in [1, 2, 2**62, 1.5, -2]:
    print(bump(c, k))
c.n = 7
c.n //= 2
c.n /= 2
c.f = 1
c.f -= 3
print(c.n, c.f, Count.total, vars(c))
c.f = "s"
try:
    bump(c, 1)
except TypeError as e:
    print("TypeError", e)


def roots(n):
    return [math.sqrt(k) for k in range(n)], math.floor(2.5)


print(roots(3), roots(2))
try:
    math.nothing
except AttributeError as e:
    print("AttributeError", e)


# A vars() dict taken from instances the sites have filled sees every later store, and the
# sites see what is written into it.
def fill(n):
    made = [Count() for _ in range(n)]
    for c in made:
        c.n = 2
        c.n += 1
        c.f *= 4.0
        c.extra = "e"
    return made


first, second = fill(2)
d = vars(second)
for c in fill(1) + [first, second]:
    c.n = 5
    c.n += 1
    c.tail = None
d["n"] = 10
second.f += 1.0
print(d, second.n, vars(first))


# Chained targets add new attributes through the general store: an instance whose vars() dict
# was taken before its first stores sees them in the dict.
class Chained:
    def __init__(self, take):
        d = vars(self) if take else None
        self.a = x = 1
        self.b = y = [x]
        if d is not None:
            print(sorted(d), d["b"] is self.b)


for take in (False, False, True, False, True):
    Chained(take)
