# A __class__ that the class defines wins over the type when read (and isinstance asks it);
# assigning __name__ and __qualname__ renames the class: reprs show the new qualified name,
# messages the new name; the values assigned are checked as type's own descriptors do.
from dataclasses import dataclass


class Proxy:
    @property
    def __class__(self):
        return int


p = Proxy()
print(p.__class__, type(p).__name__, isinstance(p, int), isinstance(p, Proxy), isinstance(p, str))


class Plain:
    __class__ = str


print(Plain().__class__, type(Plain()).__name__)


class Refusing:
    @property
    def __class__(self):
        raise AttributeError("hidden")


try:
    Refusing().__class__
except AttributeError as e:
    print("AttributeError:", e)
print(isinstance(Refusing(), Refusing), isinstance(Refusing(), int))


class A:
    def __init__(self, x):
        self.x = x

    def method(self):
        pass


A.__name__ = "B"
print(A, A.__name__, A.__qualname__, A.method.__qualname__)
A.__qualname__ = "Outer.B"
print(A, A.__name__, A.__qualname__, repr(A(1)).split(" object")[0])
for attempt in (lambda: A().nope, lambda: A(1).nope, lambda: A(1) + 1, lambda: A.nope):
    try:
        attempt()
    except (TypeError, AttributeError) as e:
        print(type(e).__name__, e)
for name, value in (("__name__", 5), ("__qualname__", None), ("__name__", "a\0b")):
    try:
        setattr(A, name, value)
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)
for name in ("__name__", "__qualname__"):
    try:
        delattr(A, name)
    except TypeError as e:
        print(e)
print(A.__name__, A.__qualname__)


@dataclass
class Point:
    x: int


Point.__qualname__ = "Spot"
print(Point(1))


class Failure(Exception):
    pass


Failure.__name__ = "Renamed"
try:
    raise Failure("boom")
except Exception as e:
    print(repr(e), type(e).__name__)
