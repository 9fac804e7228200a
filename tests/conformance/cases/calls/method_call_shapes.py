# Methods called through super(C, obj), through a bound method read before, and isinstance on
# classes: what each call runs and the errors it gives.
class Base:
    def m(self, x, y=1):
        return ('Base.m', type(self).__name__, x, y)
    @staticmethod
    def s(x):
        return ('Base.s', x)
    @classmethod
    def c(cls, x):
        return ('Base.c', cls.__name__, x)
    @property
    def p(self):
        return 'Base.p'
    def __init__(self, v=0):
        self.v = v
class Mid(Base):
    def m(self, x, y=2):
        return ('Mid.m', super(Mid, self).m(x, y))
class Leaf(Mid):
    def m(self, x, y=3):
        return ('Leaf.m', super(Leaf, self).m(x), super(Mid, self).m(x, y))
    def all(self):
        return (super(Leaf, self).s(1), super(Leaf, self).c(2), super(Leaf, self).p,
                super(Leaf, self).__init__(5), self.v, super(Leaf, self).__class__.__name__)
leaf = Leaf()
print(leaf.m(7))
print(leaf.all())
print(super(Leaf, leaf).m(1, 2))
try:
    super(Leaf, leaf).m()
except TypeError as e:
    print(e)
try:
    super(Base, leaf).m(1)
except AttributeError as e:
    print(e)
def replace():
    Mid.m = lambda self, x, y=0: ('replaced', x, y)
    return 9
print(super(Leaf, leaf).m(replace()))

bound = leaf.m
print(bound(4), bound(4, y=5))
def no_defaults():
    Leaf.m.__defaults__ = None
    return 1
try:
    bound(no_defaults())
except TypeError as e:
    print(e)
try:
    bound(1, 2, 3)
except TypeError as e:
    print(e)
lam = Base()
lam.f = lambda a, b=2: a * b
print(lam.f(3), [lam.f(i) for i in range(3)])
print(Base.m(leaf, 'direct'))
unbound = Base.m
print(unbound(leaf, 1, 2))

class Meta(type):
    def __instancecheck__(cls, obj):
        return obj == 'yes'
class Checked(metaclass=Meta):
    pass
class Other:
    pass
print(isinstance('yes', Checked), isinstance('no', Checked), isinstance(Checked(), Checked))
print(isinstance(leaf, Base), isinstance(leaf, Other), isinstance(leaf, (Other, Mid)),
      isinstance(3, Base), isinstance(Base, type), isinstance(leaf, object))
import abc
class Registered(abc.ABC):
    pass
Registered.register(Other)
print(isinstance(Other(), Registered), isinstance(leaf, Registered))
