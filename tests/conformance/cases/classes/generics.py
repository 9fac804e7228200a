from typing import Generic, TypeVar, Protocol

T = TypeVar("T")


class Box(Generic[T]):
    def __init__(self, item: T):
        self.item = item

    def get(self) -> T:
        return self.item


class IntBox(Box[int]):
    pass


print(Box[int](3).get(), IntBox(4).get(), isinstance(IntBox(1), Box))


class Reg:
    def __class_getitem__(cls, key):
        return f"{cls.__name__}[{key.__name__}]"


print(Reg[int])


class Greeter(Protocol):
    def greet(self) -> str:
        ...


class English:
    def greet(self):
        return "hello"


def use(g: Greeter):
    return g.greet()


print(use(English()))
try:
    type("Plain", (), {})[int]
except TypeError as e:
    print("TypeError:", e)
