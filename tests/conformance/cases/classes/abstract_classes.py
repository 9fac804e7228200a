from abc import ABC, ABCMeta, abstractmethod


class Shape(ABC):
    @abstractmethod
    def area(self):
        ...

    @abstractmethod
    def name(self):
        ...

    def describe(self):
        return f"{self.name()} of area {self.area()}"


class Partial(Shape):
    def area(self):
        return 1


class Square(Partial):
    def __init__(self, side):
        self.side = side

    def area(self):
        return self.side**2

    def name(self):
        return "square"


for cls in (Shape, Partial):
    try:
        cls()
    except TypeError as e:
        print("TypeError:", e)
print(Square(3).describe(), isinstance(Square(1), Shape), issubclass(Square, ABC))


class WithProperty(metaclass=ABCMeta):
    @property
    @abstractmethod
    def value(self):
        ...


class Concrete(WithProperty):
    @property
    def value(self):
        return 42


try:
    WithProperty()
except TypeError as e:
    print("TypeError:", e)
print(Concrete().value, type(WithProperty).__name__)


# Without ABCMeta the marker does not block instantiation.
class Plain:
    @abstractmethod
    def f(self):
        return "called"


print(Plain().f())
