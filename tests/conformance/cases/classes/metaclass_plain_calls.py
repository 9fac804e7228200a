# Classes of abc.ABCMeta and other metaclasses without a __call__ of their own are called as
# type.__call__ calls them; a __call__ given to the metaclass later, even while the call's
# arguments are evaluated, takes over.
from abc import ABC, ABCMeta, abstractmethod


class Shape(ABC):
    @abstractmethod
    def area(self):
        ...


class Square(Shape):
    def __init__(self, side, scale=1):
        self.side = side * scale

    def area(self):
        return self.side ** 2


def squares():
    return [Square(i).area() for i in range(3)] + [Square(2, 3).area(), Square(1, scale=2).area()]


print(squares())
try:
    Shape()
except TypeError as e:
    print("TypeError:", e)


class Meta(ABCMeta):
    pass


class Counted(metaclass=Meta):
    def __init__(self, v):
        self.v = v


def make(v):
    return Counted(v)


def arg(v):
    Meta.__call__ = lambda cls, *a: ("replaced", a)
    return v


def made_with_changing_argument():
    return Counted(arg(3))


print(make(1).v)


def call(cls, *args):
    print("meta call", args)
    return type.__call__(cls, *args)


Meta.__call__ = call
print(make(2).v)
del Meta.__call__
print(made_with_changing_argument(), made_with_changing_argument())
del Meta.__call__
print(make(4).v, type(make(5)).__name__)
