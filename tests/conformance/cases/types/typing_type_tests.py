# isinstance and issubclass against typing's aliases of builtin classes and abstract base classes,
# and against ABCs a user class derives from.
import typing
import collections.abc as A
from collections import OrderedDict, Counter, deque
print(isinstance([], typing.List), isinstance({}, typing.Dict), isinstance([], typing.Iterable), isinstance({}, typing.Mapping))
print(isinstance((), typing.Sequence), isinstance('a', typing.Hashable), issubclass(list, typing.Sequence))
print(issubclass(OrderedDict, A.MutableMapping), issubclass(Counter, A.Mapping), issubclass(deque, A.MutableSequence))
print(isinstance(iter([]), A.Iterator), isinstance(iter([]), A.Iterable), isinstance((x for x in []), A.Generator))
print(issubclass(A.Mapping, A.Sized), issubclass(A.Set, A.Collection), issubclass(A.Iterator, A.Iterable), issubclass(A.Sized, A.Iterable))
print(isinstance(range(3), A.Sequence), isinstance(b'', A.ByteString), isinstance(memoryview(b''), A.Sequence))
class S(A.Sequence):
    def __getitem__(self, i): return i
    def __len__(self): return 0
print(isinstance(S(), A.Reversible), isinstance(S(), A.Collection), isinstance(S(), A.MutableSequence), issubclass(S, A.Sequence), isinstance(S(), A.Hashable))
print(isinstance(set(), typing.Set), isinstance(frozenset(), typing.Set), isinstance((1,), typing.Tuple), isinstance(int, typing.Type))
from collections import defaultdict
print(isinstance(defaultdict(), typing.DefaultDict), isinstance(deque(), typing.Deque), issubclass(dict, typing.Dict), issubclass(OrderedDict, typing.Dict))
