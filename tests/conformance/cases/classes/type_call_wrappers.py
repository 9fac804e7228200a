# A class's __call__, when neither it nor its bases define one, is type.__call__ bound to it: a
# method-wrapper that calls the class. Read from type itself, type's slots are slot wrappers of
# 'type' objects and mro a method descriptor.
import re


def shown(v):
    return re.sub("0x[0-9a-f]+", "ADDR", repr(v))


class K:
    def __init__(self, x=0):
        self.x = x


class Doubler:
    def __call__(self, y):
        return y * 2


class E(ValueError):
    pass


class L(list):
    pass


for cls in (K, E, L):
    w = cls.__call__
    print(type(w).__name__, w.__self__ is cls, w.__name__, w.__qualname__, shown(w))
    print(shown(w() if cls is not K else w(5).x))
print(Doubler.__call__.__qualname__, Doubler.__call__(Doubler(), 4), Doubler().__call__(3))
print(K.__call__ == K.__call__, K.__call__ == E.__call__)
print(type(K).__call__, type.__call__(K, 3).x, type.__call__(K).__class__.__name__)
for m in ("__call__", "__init__", "__repr__", "__getattribute__", "__setattr__", "__delattr__",
          "mro", "__hash__", "__str__"):
    w = getattr(type, m)
    print(m, type(w).__name__, shown(w))


# type.mro read from type is unbound: it takes the class it gives the order of.
class J(K, ValueError):
    pass


for args in [(K,), (J,), (int,), (ValueError,), (type,), (), (3,), (K, 1)]:
    try:
        print(type.mro(*args))
    except Exception as e:
        print(type(e).__name__, e)
print(K.mro(), int.mro(), type(K).mro(K))
