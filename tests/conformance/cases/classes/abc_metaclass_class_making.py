# Classes made by abc.ABCMeta and by metaclasses of their own: __module__, __init__, __call__, abstract methods and __set_name__ as type() and CPython run them.

import abc
class A(abc.ABC):
    del __module__
print(A.__module__)
class B(abc.ABC):
    __module__ = 5
print(B.__module__)
class M(abc.ABCMeta):
    def __init__(cls, name, bases, ns, **kw):
        print("init", name, sorted(k for k in ns if not k.startswith('__')), kw)
        super().__init__(name, bases, ns)
class C(metaclass=M):
    x = 1
    def __init_subclass__(cls, **kw): print("sub", kw)
class D(C, flag=2): pass
class N(type):
    def __call__(cls, *a): print("call", a); return super().__call__(*a)
class P(metaclass=N):
    pass
P()
class Q(abc.ABC):
    @abc.abstractmethod
    def f(self): ...
try: Q()
except TypeError as e: print(e)
class R(Q):
    def f(self): return 1
print(R().f(), isinstance(R(), Q), type(R).__name__)
class S:
    def __set_name__(self, owner, name):
        print("set", owner.__name__, name)
        owner.extra = S2()
class S2:
    def __set_name__(self, o, n): print("never")
class T(abc.ABC):
    a = S()
    b = 3
    c = S()
print(T.extra.__class__.__name__)
class U:
    def __set_name__(self, o, n): raise ValueError("boom")
try:
    class V(abc.ABC):
        u = U()
except RuntimeError as e: print(e, repr(e.__cause__))
class W(abc.ABC, x=1): pass
