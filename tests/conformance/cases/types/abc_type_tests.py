# isinstance and issubclass against builtin types and the abstract base classes, for builtin
# values, user classes that define the methods, and classes that derive from an ABC.
import collections.abc as A
import enum
from collections import ChainMap, Counter, OrderedDict, defaultdict, deque
from dataclasses import dataclass

ABCS = [A.Iterable, A.Iterator, A.Sequence, A.MutableSequence, A.Mapping, A.MutableMapping,
        A.Set, A.MutableSet, A.Hashable, A.Sized, A.Container, A.Callable, A.Generator,
        A.Reversible, A.Collection, A.KeysView, A.ItemsView, A.ValuesView, A.MappingView]


class Color(enum.Enum):
    RED = 1


class EqOnly:
    def __eq__(self, o):
        return True


@dataclass
class Plain:
    x: int = 0


@dataclass(frozen=True)
class Frozen:
    x: int = 0


class NextOnly:
    def __next__(self):
        return 1


class Iter(NextOnly):
    def __iter__(self):
        return self


class NoIter(Iter):
    __iter__ = None


class Sized:
    def __len__(self):
        return 0


class Box:
    def __contains__(self, x):
        return True

    def __call__(self):
        pass


class Table(A.Mapping):
    def __getitem__(self, k):
        return 1

    def __len__(self):
        return 0

    def __iter__(self):
        return iter([])


class SubTable(Table):
    pass


def gen():
    yield 1


d = {1: 2}
values = [1, True, 1.5, 1j, "a", b"a", bytearray(), [], (), {}, set(), frozenset(), range(1),
          None, d.keys(), d.values(), d.items(), deque(), Counter(), OrderedDict(),
          defaultdict(), ChainMap(), iter([]), gen(), (x for x in []), len, lambda: 0,
          Color.RED, EqOnly(), Plain(), Frozen(), NextOnly(), Iter(), NoIter(), Sized(), Box(),
          Table(), SubTable(), memoryview(b""), slice(1), ValueError(), object()]
for v in values:
    print(type(v).__name__, "".join("1" if isinstance(v, a) else "0" for a in ABCS))

classes = [int, bool, float, str, bytes, bytearray, list, tuple, dict, set, frozenset, range,
           deque, Counter, OrderedDict, defaultdict, ChainMap, memoryview, type, object]
for t in classes:
    print(t.__name__, "".join("1" if issubclass(t, a) else "0" for a in ABCS),
          "".join("1" if issubclass(t, u) else "0" for u in classes))
for c in [EqOnly, Plain, Frozen, Iter, NoIter, Sized, Box, Table, SubTable]:
    print(c.__name__, "".join("1" if issubclass(c, a) else "0" for a in ABCS))

print(isinstance(SystemExit(), Exception), isinstance(SystemExit(), BaseException),
      isinstance(KeyError(), LookupError), issubclass(KeyError, (ValueError, LookupError)))
print(isinstance(1, (str, (list, int))), isinstance(defaultdict(), dict),
      isinstance(ChainMap(), dict), isinstance(deque(), list), isinstance(Color.RED, Color))
print(isinstance(int, type), isinstance(len, type), isinstance(Table, type), issubclass(type, object))
for f in [lambda: isinstance(1, 5), lambda: issubclass(1, int), lambda: issubclass(int, 5)]:
    try:
        f()
    except TypeError as e:
        print(e)
