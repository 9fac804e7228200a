# A method of object or of an exception type stored in a class body binds to the instance it
# is read through, as CPython's slot wrappers do.
class A:
    __hash__ = object.__hash__
    __eq__ = object.__eq__
    __ne__ = object.__ne__
    __repr__ = object.__repr__
    __str__ = object.__str__

    def __init__(self, v):
        self.v = v


a = A(1)
print(hash(a) == hash(a), a == a, a == A(1), a != a, {a: 1}[a])
print(repr(a).startswith("<__main__.A object at"), str(a) == repr(a))
print(a.__hash__() == hash(a), a.__eq__(a), a.__eq__(1), a.__ne__(a))


class Always:
    def __eq__(self, other):
        return True

    __hash__ = object.__hash__


b = Always()
print(b == 3, {b: "found"}[b], len({b, Always()}))


class C(int):
    __repr__ = object.__repr__


print(repr(C(3)).startswith("<__main__.C object"), C(3) + 1)


class D:
    __lt__ = object.__lt__


print(D().__lt__(D()))
try:
    D() < D()
except TypeError as e:
    print(e)


class E:
    __setattr__ = object.__setattr__
    __getattribute__ = object.__getattribute__
    __init_subclass__ = object.__init_subclass__
    __new__ = object.__new__
    x = 3


e = E()
e.y = 5
print(e.x, e.y, type(E()).__name__)


class Twice(E):
    def __setattr__(self, k, v):
        object.__setattr__(self, k, v * 2)


t = Twice()
t.y = 5
print(t.y)


class Coded(Exception):
    def __init__(self, code):
        super().__init__(f"code {code}")
        self.code = code

    __str__ = Exception.__str__
    __repr__ = Exception.__repr__


class Missing(KeyError):
    __str__ = Exception.__str__


print(str(Coded(3)), repr(Coded(3)), str(Missing("k")), str(KeyError("k")))


def in_function():
    class Local:
        __hash__ = object.__hash__
        __eq__ = object.__eq__

    x = Local()
    for _ in range(3):
        print(x.__hash__() == hash(x), x == x, x == Local())


in_function()


class K:
    pass


class L(list):
    pass


# Slot methods read through an instance are method wrappers; object's other methods are
# builtin methods.
for m in [K().__init__, K().__eq__, K().__reduce__, K().__format__, D().__lt__, Coded(1).__str__,
          L().__init__, K().__setattr__, K().__sizeof__, [].append, ValueError().__str__]:
    print(repr(m).split(" at 0x")[0])


class Plain:
    __init__ = object.__init__
    __format__ = object.__format__
    __delattr__ = object.__delattr__
    __sizeof__ = object.__sizeof__


p = Plain()
p.x = 1
del p.x
print(hasattr(p, "x"), format(p, "")[:10], p.__sizeof__() > 0)
for call in [lambda: Plain(1), lambda: format(p, "x")]:
    try:
        call()
    except TypeError as e:
        print(e)


class Listed(list):
    __len__ = list.__len__
    __getitem__ = list.__getitem__
    __eq__ = list.__eq__
    __hash__ = object.__hash__


items = Listed([1, 2])
print(len(items), items[1], items == [1, 2], hash(items) == hash(items))


class Borrowed:
    __add__ = int.__add__


try:
    Borrowed() + 1
except TypeError as e:
    print(e)


class Group(Exception):
    __init__ = Exception.__init__
    __repr__ = BaseException.__repr__


print(repr(Group(1, 2)), Group(1).args, str(Group("q")))
print(object.__str__(Coded(4)), object.__str__(KeyError("k")), object.__str__(3))
