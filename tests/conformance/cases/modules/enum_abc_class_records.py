# The records an Enum class and an abstract class give are the same objects at each read, as
# CPython's class attributes are, and a flag's value map holds the combinations made since.
import abc
import enum

Color = enum.Enum("Color", ["RED", "GREEN", "BLUE"])
print(Color._member_names_, Color._member_names_ is Color._member_names_)
print(Color._value2member_map_, Color._value2member_map_ is Color._value2member_map_)

Perm = enum.Flag("Perm", ["R", "W", "X"])
first = Perm._value2member_map_
print(sorted(first), Perm._member_names_)
Perm(3), Perm(5)
print(sorted(Perm._value2member_map_), first is Perm._value2member_map_, Perm(3) is Perm(3))
Perm(7)
print(sorted(Perm._value2member_map_), Perm._value2member_map_[7])


class Base(abc.ABC):
    @abc.abstractmethod
    def f(self): ...

    @abc.abstractmethod
    def g(self): ...

    @abc.abstractmethod
    def h(self): ...


print(sorted(Base.__abstractmethods__), Base.__abstractmethods__ is Base.__abstractmethods__)


class Half(Base):
    def f(self):
        return 1


print(sorted(Half.__abstractmethods__))
Half.g = lambda self: 2
abc.update_abstractmethods(Half)
print(sorted(Half.__abstractmethods__), Half.__abstractmethods__ is Half.__abstractmethods__)
try:
    Base()
except TypeError as e:
    print(e)
