# Only an __eq__ in the class body sets __hash__ to None: one assigned to the class once it is
# made leaves its instances hashable, and a subclass inherits what its base has.
class A:
    pass


A.__eq__ = lambda s, o: True
x = A()
print(hash(x) == hash(x), A() == 3, A.__hash__ is object.__hash__, len({A(), A()}))


class B:
    def __eq__(self, other):
        return True


class C(B):
    pass


class D(B):
    __hash__ = object.__hash__


T = type("T", (), {"__eq__": lambda s, o: True})
for k in (B, C, D, T):
    try:
        hash(k())
        print(k.__name__, "hashable", k.__hash__ is None)
    except TypeError as e:
        print(k.__name__, e, k.__hash__ is None)
B.__hash__ = lambda s: 7
print(hash(B()), hash(C()))
del B.__hash__
y = C()
print(hash(y) == hash(y), C.__hash__ is object.__hash__)
