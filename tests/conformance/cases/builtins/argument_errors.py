# The argument errors of builtins, exception constructors and methods, worded as CPython's
# parser for each words them.
import math
import operator
from functools import cached_property


class Point:
    pass


# Subclasses of the exceptions that take keywords: the builtin __init__ parses them, under the
# base's name, whether the class defines __init__, __new__ or neither.
class Unnamed(NameError):
    pass


class Plain(ValueError):
    pass


class Forwarding(AttributeError):
    def __init__(self, *args, **kw):
        super().__init__(*args, **kw)


class Made(ImportError):
    def __new__(cls, *args, **kw):
        return super().__new__(cls, *args, **kw)


calls = [
    lambda: type(),
    lambda: type(object=1),
    lambda: type(1, k=1),
    lambda: type(1, 2, 3, 4),
    lambda: super(1),
    lambda: super(1, 2),
    lambda: super(int, 1, 2),
    lambda: super(k=1),
    lambda: cached_property(),
    lambda: cached_property(len, len),
    lambda: cached_property(len, k=1),
    lambda: cached_property(len, self=1),
    lambda: zip(strict=True, x=1),
    lambda: zip([1], y=2),
    lambda: enumerate(start=1),
    lambda: enumerate([], iterable=[]),
    lambda: enumerate(iterable=[], start=1, x=2),
    lambda: enumerate([], 1, k=2),
    lambda: math.log(x=1),
    lambda: math.log(),
    lambda: operator.itemgetter(1)(),
    lambda: operator.attrgetter("a")(1, k=2),
    lambda: ExceptionGroup("g", [ValueError()]).derive(),
    lambda: ExceptionGroup("g", [ValueError()]).derive([ValueError()], k=1),
    lambda: NameError(name="n", obj=1),
    lambda: NameError(k=1),
    lambda: AttributeError(1, name="n", obj=2, k=3),
    lambda: ModuleNotFoundError(k=1),
    lambda: ValueError(k=1),
    lambda: Unnamed(k=1),
    lambda: Unnamed(name=1, k=2),
    lambda: Plain(k=1),
    lambda: Forwarding(k=1),
    lambda: Made(k=1),
    lambda: ValueError.__init__(ValueError(), k=1),
    lambda: BaseExceptionGroup("g", [ValueError()], k=1),
    lambda: BaseExceptionGroup("g", [KeyboardInterrupt()], k=1),
    lambda: ExceptionGroup("g", k=1),
    # slot wrappers, and the methods of object, type and property
    lambda: (1).__add__(1, k=1),
    lambda: object().__eq__(1, 2),
    lambda: {}.__setitem__(1),
    lambda: [].__setitem__(1, 2, k=3),
    lambda: object().__setattr__("a"),
    lambda: object().__getattribute__("a", k=1),
    lambda: object().__delattr__(),
    lambda: object().__format__(),
    lambda: object().__init_subclass__(1),
    lambda: Point().__init_subclass__(k=1),
    lambda: int.mro(k=1),
    lambda: Point.mro(1),
    lambda: ValueError.mro(1),
    lambda: property().setter(len, k=1),
    lambda: ValueError().__str__(1),
    lambda: iter([1]).__next__(1),
    lambda: (1).__int__(1),
    lambda: (1).__trunc__(1),
    lambda: (1.5).__abs__(k=1),
    lambda: (1j).__abs__(1),
    lambda: "ab".__getitem__(),
    lambda: [].__getitem__(),
    lambda: {}.__contains__(),
    lambda: frozenset().__contains__(),
    lambda: [].__contains__(),
    # the class a builtin exception's method belongs to
    lambda: KeyError.__str__(1),
    lambda: ValueError.__str__(1),
    lambda: ModuleNotFoundError.__str__(1),
    lambda: AttributeError.__str__(ValueError()),
    lambda: ValueError.__init__(1),
    lambda: ExceptionGroup.__init__(1),
    lambda: FileNotFoundError.__init__(),
    lambda: map(abs, []).__iter__(k=1),
]
for call in calls:
    try:
        call()
        print("no error")
    except TypeError as e:
        print("TypeError:", e)

print(cached_property(func=len).__class__.__name__)
print(list(zip([1, 2], "ab", strict=False)))
print(list(enumerate(start=1, iterable="ab")), list(enumerate("ab", start=5)))
print(ImportError("m", name="n", path="p").path, NameError(name="x").name)
e = Unnamed("m", name="n")
print(e.name, e.args)
print(Forwarding(name="g", obj=3).obj, Made("x", path="p").path)
n = NameError()
NameError.__init__(n, name="z")
print(n.name)
