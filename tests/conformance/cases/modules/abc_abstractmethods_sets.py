# __abstractmethods__ on every kind of class: a frozenset (empty when nothing is left abstract)
# on each class ABCMeta made, the bare name refused on any other type.
import abc
import collections.abc as cabc


class Plain(abc.ABC):
    pass


class ByMeta(metaclass=abc.ABCMeta):
    pass


class Meta2(abc.ABCMeta):
    pass


class ByDerivedMeta(metaclass=Meta2):
    pass


class Shape(abc.ABC):
    @abc.abstractmethod
    def area(self): ...

    @property
    @abc.abstractmethod
    def sides(self): ...


class Square(Shape):
    def area(self):
        return 4

    sides = 4


class Half(Shape):
    def area(self):
        return 1


class FullMap(cabc.Mapping):
    def __getitem__(self, k):
        raise KeyError(k)

    def __iter__(self):
        return iter(())

    def __len__(self):
        return 0


class EmptyMap(cabc.Mapping):
    pass


class Patched(abc.ABC):
    @abc.abstractmethod
    def run(self): ...


Patched.run = lambda self: 1
abc.update_abstractmethods(Patched)


class Reopened(Square):
    pass


Reopened.area = abc.abstractmethod(lambda self: 0)
abc.update_abstractmethods(Reopened)


class NoAbc:
    pass


for cls in (Plain, ByMeta, ByDerivedMeta, Shape, Square, Half, FullMap, EmptyMap, Patched,
            Reopened, abc.ABC, cabc.Mapping, cabc.MutableSequence, cabc.Sized, cabc.KeysView,
            NoAbc, int, object, type, list[int]):
    try:
        got = cls.__abstractmethods__
        print(cls.__name__, type(got).__name__, sorted(got))
    except AttributeError as e:
        print(cls.__name__, "AttributeError", e)
    print(" hasattr", hasattr(cls, "__abstractmethods__"))
print(type(Plain()).__name__, Square().area(), len(FullMap()), Patched().run())
for cls in (Shape, Half, EmptyMap, Reopened):
    try:
        cls()
    except TypeError as e:
        print(e)
