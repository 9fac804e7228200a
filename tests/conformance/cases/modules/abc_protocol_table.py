# abc's older decorators, update_abstractmethods, register and ABCMeta; runtime protocols and explicit subclasses of them; the collections.abc checks and mixins.
import abc, typing, collections.abc as A
def show(label, f):
    try:
        r = f()
        print(label, "->", repr(r))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)
class B(abc.ABC):
    @abc.abstractclassmethod
    def make(cls): ...
    @abc.abstractstaticmethod
    def util(): ...
    @abc.abstractproperty
    def prop(self): ...
show('abstract old', lambda: B())
show('abstract names', lambda: sorted(B.__abstractmethods__))
class C(B):
    @classmethod
    def make(cls): return cls()
    @staticmethod
    def util(): return 1
    prop = 5
show('concrete', lambda: (type(C.make()).__name__, C.util(), C().prop))
class D(abc.ABC):
    @abc.abstractmethod
    def f(self): ...
D.f = lambda self: 1
show('after assign', lambda: D())
show('update_abstractmethods', lambda: abc.update_abstractmethods(D) is D)
show('after update', lambda: D().f())
show('isabstract attr', lambda: getattr(B.make, '__isabstractmethod__', None))
class Meta(abc.ABCMeta):
    pass
class E(metaclass=Meta):
    @abc.abstractmethod
    def g(self): ...
show('custom meta', lambda: E())
show('register on ABC', lambda: (D.register(int), issubclass(int, D), isinstance(3, D), issubclass(bool, D)))
show('register not class', lambda: D.register(3))
show('issubclass registered subclass', lambda: (lambda X: (D.register(X), issubclass(type('Y', (X,), {}), D)))(type('X', (), {}))[1])
show('ABCMeta call', lambda: type(abc.ABCMeta('Z', (), {})).__name__)
@typing.runtime_checkable
class HasLen(typing.Protocol):
    def __len__(self) -> int: ...
show('protocol builtin', lambda: (isinstance([], HasLen), isinstance(1, HasLen)))
show('protocol issubclass', lambda: issubclass(list, HasLen))
class P2(typing.Protocol):
    x: int
show('protocol data', lambda: isinstance(1, typing.runtime_checkable(P2)))
class Impl(P2):
    pass
show('protocol subclass', lambda: isinstance(Impl(), P2))
show('Sized check', lambda: (isinstance([], A.Sized), issubclass(int, A.Sized)))
show('Hashable list', lambda: isinstance([], A.Hashable))
show('Iterator check', lambda: (isinstance(iter([]), A.Iterator), isinstance([], A.Iterator)))
show('Callable check', lambda: (isinstance(len, A.Callable), isinstance(1, A.Callable)))
class M(A.Mapping):
    def __init__(self): self.d = {'a': 1}
    def __getitem__(self, k): return self.d[k]
    def __iter__(self): return iter(self.d)
    def __len__(self): return 1
show('Mapping mixins', lambda: (M().get('a'), M().get('b', 2), list(M().items()), 'a' in M(), M() == {'a': 1}, list(M().keys()), list(M().values())))
show('Mapping abstract', lambda: type('N', (A.Mapping,), {})())
class S(A.MutableSequence):
    def __init__(self): self.l = []
    def __getitem__(self, i): return self.l[i]
    def __setitem__(self, i, v): self.l[i] = v
    def __delitem__(self, i): del self.l[i]
    def __len__(self): return len(self.l)
    def insert(self, i, v): self.l.insert(i, v)
s = S()
show('MutableSequence mixins', lambda: (s.append(1), s.extend([2, 3]), s.pop(), s.index(2), s.count(1), list(reversed(s)), s.reverse(), s.l, s.remove(1), s.l))
show('MutableSequence +=', lambda: (s.__iadd__([7]), s.l)[1])
class St(A.Set):
    def __init__(self, it=()): self.s = set(it)
    def __contains__(self, x): return x in self.s
    def __iter__(self): return iter(self.s)
    def __len__(self): return len(self.s)
show('Set mixins', lambda: (St([1, 2]) <= St([1, 2, 3]), sorted(St([1, 2]) | St([3])), sorted(St([1, 2]) & St([2])), St([1]).isdisjoint([2])))

class P3(typing.Protocol):
    def f(self): ...
class Q(P3, typing.Protocol):
    pass
class Impl3(P3):
    def f(self): return 1
for f in [lambda: P3(), lambda: Q(), lambda: Impl3().f(), lambda: isinstance(Impl3(), P3)]:
    try:
        print(f())
    except Exception as e:
        print(type(e).__name__, e)
