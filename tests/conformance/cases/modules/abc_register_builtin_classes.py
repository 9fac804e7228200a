# The collections.abc classes' register: a user class becomes a virtual subclass of the abstract class and of those it derives from, for isinstance, issubclass and single dispatch.
import collections.abc as A
import functools
class Vec:
    def __len__(self): return 1
    def __getitem__(self, i): return i
print(isinstance(Vec(), A.Sequence), issubclass(Vec, A.Iterable))
print(A.Sequence.register(Vec) is Vec)
print(isinstance(Vec(), A.Sequence), issubclass(Vec, A.Iterable), issubclass(Vec, A.Collection), issubclass(Vec, A.Mapping), issubclass(Vec, A.MutableSequence))
class Sub(Vec): pass
print(isinstance(Sub(), A.Reversible))
@functools.singledispatch
def f(x): return 'base'
f.register(A.Sequence, lambda x: 'seq')
f.register(A.Sized, lambda x: 'sized')
print(f(Vec()), f(Sub()))
try:
    A.Sized.register(3)
except TypeError as e:
    print(e)
print(A.Hashable.register(int))
@A.Mapping.register
class M: pass
print(issubclass(M, A.Mapping), issubclass(M, A.Sized))
