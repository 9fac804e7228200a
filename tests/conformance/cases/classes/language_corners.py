# nonlocal in a class body, type-test hooks on instances, callable(), repr() of a str subclass,
# super() of builtin types, and class namespaces that are dict subclasses.
from collections import OrderedDict


def f():
    x = 1
    class C:
        nonlocal x
        x = 5
        y = x
        x += 1
        def m(self):
            return x
    return x, C.y, hasattr(C, 'x'), C().m()
print(f())


class Checker:
    def __instancecheck__(self, obj):
        return obj == 'yes'
    def __subclasscheck__(self, cls):
        return cls is int
print(isinstance('yes', Checker()), isinstance('no', Checker()), isinstance(3, (Checker(), str)))
print(issubclass(int, Checker()), issubclass(str, Checker()))
for call in (lambda: isinstance(1, object()), lambda: issubclass(int, object())):
    try:
        call()
    except TypeError as e:
        print('TypeError', e)


class WithCall:
    pass
w = WithCall()
w.__call__ = lambda: 1
class Called:
    __call__ = len
print(callable(w), callable(WithCall), callable(Called()), callable(len))


class S(str):
    pass
class R:
    def __repr__(self):
        return S('custom')
    def __str__(self):
        return S('shown')
print(repr(R()), ascii(R()), [R()], str(R()), f'{R()!r}')

print(super(int, 1), super(object, 1), super(str, 'a').__thisclass__)
try:
    super(int, 'a')
except TypeError as e:
    print('TypeError', e)


class D(dict):
    pass
class M(type):
    @classmethod
    def __prepare__(mcls, name, bases):
        return D(preset=1)
class P(metaclass=M):
    a = 1
print(P.a, P.preset)
A = type('A', (), OrderedDict(b=2))
print(A.b, A.__name__)
