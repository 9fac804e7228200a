class Logged(property):
    def __init__(self, fget=None, fset=None, fdel=None, doc=None):
        super().__init__(fget, fset, fdel, doc)
        self.log = []
    def __get__(self, obj, objtype=None):
        if obj is not None:
            self.log.append("get")
        return super().__get__(obj, objtype)
    def __set__(self, obj, value):
        self.log.append(("set", value))
        super().__set__(obj, value)

class Box:
    def __init__(self): self._v = 0
    @Logged
    def v(self):
        "the value"
        return self._v
    @v.setter
    def v(self, value): self._v = value

b = Box()
b.v = 4
print(b.v, Box.v.log, type(Box.v).__name__, Box.v.__doc__)
try:
    del b.v
except AttributeError as e:
    print("AE", e)
print(Box.v.fset.__name__, Box.v.fdel)

class P(property):
    "P's doc"
def f(self):
    "f doc"
    return 1
print(P(f).__doc__, P().__doc__, P(None, None, None, "given").__doc__)
p = P(f)
p.__doc__ = "changed"
print(p.__doc__)
q = p.getter(lambda s: 2)
print(type(q).__name__, q.__doc__)
print(isinstance(p, property), isinstance(p, P), issubclass(P, property))
print(P.mro())
print(property.__get__(p, 5), p.__get__(5))
try:
    p.__set__(5, 1)
except AttributeError as e:
    print(e)
try:
    P(1, 2, 3, 4, 5)
except TypeError as e:
    print(e)
try:
    P(x=1)
except TypeError as e:
    print(e)
print(hash(p) == hash(p), p == p, p != q)

import abc
class Base(abc.ABC):
    @P
    @abc.abstractmethod
    def area(self): ...
try:
    Base()
except TypeError as e:
    print(e)
print(Base.area.__isabstractmethod__, P(f).__isabstractmethod__)
class Impl(Base):
    @P
    def area(self): return 3
print(Impl().area)

class Meta(type):
    @P
    def tag(cls): return "tag-" + cls.__name__
class K(metaclass=Meta): pass
print(K.tag)
try:
    K.tag = 1
except AttributeError as e:
    print(e)

class Slotted:
    __slots__ = ("_x",)
    def __init__(self): self._x = 1
    x = P(lambda self: self._x)
print(Slotted().x)

class Chain(property):
    pass
class Widget:
    @Chain
    def size(self): return self._s
    @size.setter
    def size(self, v): self._s = v * 2
    @size.deleter
    def size(self): print("deleting"); del self._s
w = Widget()
w.size = 5
print(w.size)
del w.size
print(hasattr(w, "_s"), type(Widget.size).__name__, Widget.size.fdel.__name__)
print(repr(Widget.size).startswith("<__main__.Chain object at 0x"))
print(getattr(Widget, "size") is Widget.size, vars(Widget)["size"] is Widget.size)
