# typing's TypedDict, NewType and get_type_hints; abc's older decorator spellings.
import abc
import typing
from typing import NewType, TypedDict, get_type_hints


class Movie(TypedDict):
    title: str
    year: int


m = Movie(title="Up", year=2009)
print(m, type(m).__name__, m["year"], Movie.__annotations__)
Point = TypedDict("Point", {"x": int, "y": int})
print(Point(x=1, y=2), Point.__name__, typing.is_typeddict(Point), typing.is_typeddict(dict))

UserId = NewType("UserId", int)
print(UserId(5), UserId(5) + 1, UserId, UserId.__name__, UserId.__supertype__)


class Record:
    name: str
    size: "int"
    parent: None


class Child(Record):
    extra: float


def f(a: int, b: "str" = "x") -> list:
    pass


print(get_type_hints(f), get_type_hints(Record), get_type_hints(Child), get_type_hints(len))
print(typing.get_args(int), typing.get_origin(int), typing.get_args(int | str))
for name in ["Never", "TypeGuard", "Concatenate", "LiteralString", "Required", "NotRequired"]:
    print(name, hasattr(typing, name))
try:
    typing.assert_never(5)
except AssertionError as e:
    print("AssertionError", e)
print(typing.assert_type(3, int), typing.reveal_type("r"))


class Shape(abc.ABC):
    @abc.abstractproperty
    def area(self):
        ...

    @abc.abstractclassmethod
    def make(cls):
        ...


class Square(Shape):
    @property
    def area(self):
        return 4

    @classmethod
    def make(cls):
        return cls()


print(Square.make().area, isinstance(abc.get_cache_token(), int))
try:
    Shape()
except TypeError as e:
    print("TypeError", e)
