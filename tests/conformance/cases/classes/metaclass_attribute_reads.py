# Attributes read on classes that have a metaclass, while the metaclass changes between reads.
from abc import ABC
from enum import Enum


class Meta(type):
    pass


class Plain(metaclass=Meta):
    size = 1
    tag = "plain"


class Sub(Plain):
    pass


def read(cls):
    return cls.size, cls.tag


out = []
for step in range(6):
    out.append(read(Plain) + read(Sub))
    if step == 1:
        Meta.size = 99  # a metaclass entry that is no data descriptor: the class's own wins
    if step == 2:
        Meta.tag = property(lambda cls: "meta property")  # a data descriptor wins
    if step == 3:
        del Meta.tag
        Plain.size = 2
    if step == 4:
        Meta.__getattribute__ = lambda cls, name: "hooked " + name
print(out)
del Meta.__getattribute__
print(read(Plain), read(Sub))


class Color(Enum):
    RED = 1
    GREEN = 2


seen = []
for i in range(4):
    seen.append((Color.RED, Color.GREEN.value))
print(seen)


class Shape(ABC):
    sides = 0


class Square(Shape):
    sides = 4


total = 0
for i in range(5):
    total += Square.sides + Shape.sides
    Shape.sides += 1
print(total, Shape.sides, Square.sides)
