import abc
import enum

try:
    class Bare(enum.ReprEnum):
        A = 1
except TypeError as e:
    print(e)


class Level(int, enum.ReprEnum):
    LOW = 1
    HIGH = 2


print(Level.LOW, repr(Level.HIGH), f'{Level.HIGH:03d}', Level.LOW + Level.HIGH)


class Shape(enum.Enum):
    SQUARE = 4
    TRIANGLE = 3

    @enum.property
    def doubled(self):
        return self.value * 2


print(Shape.SQUARE.doubled, [s.doubled for s in Shape])

for target in (5, len, 'text'):
    try:
        abc.abstractmethod(target)
    except AttributeError as e:
        print(e)


class Base(abc.ABC):
    @abc.abstractmethod
    def run(self):
        ...

    @classmethod
    @abc.abstractmethod
    def make(cls):
        ...


print(sorted(Base.__abstractmethods__), Base.run.__isabstractmethod__)
