# Attribute and method lookups stay right after class namespaces change: rebinding, adding
# and deleting entries on a base class, hooks added late, instance attributes shadowing
# methods, and unpacking of exact-length and other sequences into mixed targets.


class Base:
    def greet(self):
        return "base"


class Middle(Base):
    pass


class Leaf(Middle):
    def __init__(self):
        self.x = 1


leaf = Leaf()
for round_ in range(3):
    print(leaf.greet(), leaf.x)
Base.greet = lambda self: "rebound"
print(leaf.greet())
Middle.greet = lambda self: "middle"
print(leaf.greet())
del Middle.greet
print(leaf.greet())
del Base.greet
try:
    leaf.greet()
except AttributeError as e:
    print("AttributeError", e)
Base.greet = lambda self, *rest: ("again", rest)
print(leaf.greet(1, 2))

leaf.greet = lambda: "own"
print(leaf.greet())
del leaf.greet
print(leaf.greet())


def late_getattr(self, name):
    return "missing " + name


print(hasattr(leaf, "nothing"))
Middle.__getattr__ = late_getattr
print(leaf.nothing)
del Middle.__getattr__
print(hasattr(leaf, "nothing"))


def loud(self, name):
    if name == "x":
        return "hooked"
    return object.__getattribute__(self, name)


Base.__getattribute__ = loud
print(leaf.x, leaf.greet(3)[0])
del Base.__getattribute__
print(leaf.x)


class Described:
    def __get__(self, obj, owner):
        return "descriptor"

    def __set__(self, obj, value):
        print("set", value)


Leaf.x = Described()
print(leaf.x)
leaf.x = 5
del Leaf.x
print(leaf.x)

# Many names in one class, so that cached lookups share slots.
Many = type("Many", (), {f"m{i}": (lambda i: lambda self: i)(i) for i in range(80)})
many = Many()
print(sum(getattr(many, f"m{i}")() for i in range(80)), many.m3(), many.m35(), many.m67())
Many.m35 = lambda self: "changed"
print(many.m3(), many.m35(), many.m67())

values = [1, 2, 3]
a, b, c = values
print(a, b, c)
values[0], values[1], values[2] = values[2], values[1], values[0]
print(values)
box = Leaf()
box.x, values[0], (p, q) = (7, 8, "pq")
print(box.x, values, p, q)
first, *rest = (1, 2, 3)
print(first, rest)
for bad in [(1, 2), [1, 2, 3, 4], "ab", iter([1])]:
    try:
        a, b, c = bad
    except ValueError as e:
        print("ValueError", e)
t = (1, 2)
t2 = t
a, b = t
print(a, b, t is t2)
