# Single dispatch on abstract base classes: builtin types are virtual subclasses of the
# collections.abc classes, classes registered with an ABC count as its subclasses, and the
# MRO functools composes decides which registration wins (or that none can be chosen).
import abc
import collections
import collections.abc as A
import functools


def show(label, f):
    try:
        print(label, "->", f())
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


@functools.singledispatch
def kind(x):
    return 'base'


kind.register(A.Sequence, lambda x: 'sequence')
kind.register(A.Mapping, lambda x: 'mapping')
kind.register(A.Iterable, lambda x: 'iterable')
kind.register(list, lambda x: 'list')
for v in [[1], (1,), 'ab', b'x', bytearray(b'x'), range(3), {1: 2}, collections.OrderedDict(),
          collections.Counter('a'), collections.defaultdict(int), collections.ChainMap(),
          collections.deque(), {1}, frozenset(), 5, None, iter([1]), iter({}), {}.keys(),
          (i for i in [])]:
    print(type(v).__name__, kind(v))


class Vec:
    def __len__(self):
        return 1

    def __getitem__(self, i):
        return i

    def __iter__(self):
        return iter([])


class MySeq(A.Sequence):
    def __len__(self):
        return 0

    def __getitem__(self, i):
        raise IndexError


class Sub(MySeq):
    pass


print(kind(Vec()), kind(MySeq()), kind(Sub()))
print(kind.dispatch(tuple) is kind.registry[A.Sequence], kind.dispatch(dict)('x'))
print(sorted(k.__name__ for k in kind.registry.keys()))


# ABC.register: a virtual subclass dispatches as its ABC, by annotation too.
class Shape(abc.ABC):
    pass


class Square:
    pass


class Circle(Shape):
    pass


Shape.register(Square)


@functools.singledispatch
def area(x):
    return 'unknown'


@area.register
def _(x: Shape):
    return 'shape'


print(area(Square()), area(Circle()), area(3), area.dispatch(Square).__name__)


# One-trick ABCs by their methods, and an ambiguity CPython refuses to guess.
@functools.singledispatch
def size(x):
    return 'base'


size.register(A.Sized, lambda x: 'sized')
size.register(A.Hashable, lambda x: 'hashable')


class Both:
    def __len__(self):
        return 0

    def __iter__(self):
        return iter(())


show('list', lambda: size([1]))
show('int', lambda: size(1))
show('str', lambda: size('a'))
show('Both', lambda: size(Both()))
size.register(A.Iterable, lambda x: 'iterable')
show('Both with Iterable', lambda: size(Both()))
show('list with Iterable', lambda: size([]))
size.register(A.Collection, lambda x: 'collection')
show('str with Collection', lambda: size('a'))


# Exceptions dispatch along their class hierarchy.
@functools.singledispatch
def error(x):
    return 'base'


error.register(LookupError, lambda x: 'lookup')
error.register(Exception, lambda x: 'exception')


class MyKey(KeyError):
    pass


print(error(KeyError()), error(IndexError()), error(ValueError()), error(MyKey()), error(1))
print(error.dispatch(KeyError)(0), error.dispatch(BaseException)(0))


# A registration for a concrete class beats the ABCs it implements.
@functools.singledispatch
def which(x):
    return 'base'


which.register(A.MutableMapping, lambda x: 'mutable mapping')
which.register(dict, lambda x: 'dict')
print(which({}), which(collections.OrderedDict()), which(collections.ChainMap()))


# Choices made earlier give way to later registrations and class changes.
@functools.singledispatch
def late(x):
    return 'base'


class Late:
    pass


print(late(Late()), late([]))
late.register(A.Sized, lambda x: 'sized')
print(late(Late()), late([]))
late.register(A.Sequence, lambda x: 'sequence')
print(late(Late()), late([]))
A.Sequence.register(Late)
print(late(Late()))
