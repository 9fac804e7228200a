# A class's __doc__ is its own docstring or None: a subclass does not inherit its base's.
from collections import namedtuple
from enum import Enum


class Base:
    "doc of Base"


class Sub(Base):
    pass


class Own(Base):
    """doc of Own"""


class Assigned(Base):
    __doc__ = "assigned"


class Color(Enum):
    RED = 1


class Failure(Exception):
    pass


class Items(list):
    pass


NT = namedtuple("NT", "a b")
for c in (Base, Sub, Own, Assigned, Color, Failure, Items, NT):
    print(c.__name__, repr(c.__doc__), repr(c().__doc__) if c not in (Color, NT) else "")
print(list(vars(Sub)), vars(Own)["__doc__"], "__doc__" in vars(Items))
