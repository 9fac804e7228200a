# One attribute site meeting instances of several classes, and the classes changing under it:
# reads, writes, augmented writes and method calls from the same lines of a loop.


class A:
    kind = "a"

    def who(self):
        return "A.who"


class B:
    def who(self):
        return "B.who"


class C(A):
    __slots__ = ("x",)


class Setter:
    def __setattr__(self, name, value):
        object.__setattr__(self, name, value * 2)


def read(o):
    return o.kind


def call(o):
    return o.who()


def write(o, v):
    o.x = v
    return o.x


def bump(o):
    o.x += 1
    return o.x


a, b, c, s = A(), B(), C(), Setter()
b.kind = "own b"
for o in [a, b, a, c, b]:
    print(read(o), call(o))
for o in [a, b, c, s, a, s]:
    print(type(o).__name__, write(o, 3), bump(o))

# An instance attribute shadows the class value and the method, then goes again.
a.kind = "shadow"
a.who = lambda: "own who"
print(read(a), call(a))
del a.kind, a.who
print(read(a), call(a))

# The class gains hooks and descriptors the sites have not seen.
A.__setattr__ = lambda self, name, value: object.__setattr__(self, name, -value)
print(write(a, 4), bump(a))
del A.__setattr__
A.kind = property(lambda self: "property kind")
print(read(a), read(C()))
A.who = staticmethod(lambda: "static who")
print(call(a))


class Slotted:
    __slots__ = ("x",)


def write_y(o):
    o.y = 1
    return o.y


for o in [a, Slotted(), a]:
    try:
        print(write(o, 1), write_y(o))
    except AttributeError as e:
        print("AttributeError", e)

# Many attributes, removed and added in a different order, so positions shift.
class Wide:
    pass


w = Wide()
for i in range(30):
    setattr(w, f"f{i}", i)


def wide_read(o):
    return o.f5 + o.f25


print(wide_read(w))
del w.f0, w.f1
w.f5 = 100
print(wide_read(w))
for i in range(20):
    delattr(w, f"f{i}") if hasattr(w, f"f{i}") else None
w.f5 = 7
print(wide_read(w))

# Classes made in a loop: each is a class of its own for the sites.
for n in range(3):
    K = type("K", (), {"kind": n, "who": lambda self, n=n: n * 10})
    print(read(K()), call(K()))
try:
    read(object())
except AttributeError as e:
    print("AttributeError", e)
