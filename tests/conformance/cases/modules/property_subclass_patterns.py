import abc, copy, enum, functools

class typed(property):
    def __init__(self, kind, fget=None, fset=None, fdel=None, doc=None):
        super().__init__(fget, fset, fdel, doc)
        self.kind = kind
    def __call__(self, fget):
        return type(self)(self.kind, fget)
    def setter(self, fset):
        return type(self)(self.kind, self.fget, fset, self.fdel, self.__doc__)

class Pt:
    def __init__(self): self._x = 0
    @typed(int)
    def x(self): return self._x
    @x.setter
    def x(self, v):
        if not isinstance(v, Pt.x.kind): raise TypeError("bad")
        self._x = v

p = Pt(); p.x = 3; print(p.x, Pt.x.kind)
try: p.x = "s"
except TypeError as e: print(e)

class Color(enum.Enum):
    RED = 1
    @typed(str)
    def label(self): return self.name.title()
print(Color.RED.label, list(Color))

class A(abc.ABC):
    @abc.abstractproperty
    def v(self): ...
class B(A):
    v = 5
print(B().v)
print(isinstance(Pt.x, property), callable(Pt.x))
class Q(property): pass
print(Q.__name__, Q.__bases__ if False else "", issubclass(Q, property), isinstance(Q(), Q))
print(functools.cached_property.__name__)
