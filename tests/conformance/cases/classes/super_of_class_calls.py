# super(C, self).name(...) with the class and instance named: the function after C from a
# subclass's instance, a base method replaced and deleted between calls, entries that are no
# plain function (staticmethod, classmethod, property, a callable instance), the class name
# rebound, self rebound among the arguments, and the TypeErrors of a wrong class or receiver.


class Callable:
    def __call__(self, *args):
        return ("callable", args)


class Base:
    def m(self, a, b=2):
        return ("Base.m", type(self).__name__, a, b)

    @staticmethod
    def st(x):
        return ("static", x)

    @classmethod
    def cm(cls, x):
        return ("class", cls.__name__, x)

    @property
    def prop(self):
        return ("prop", type(self).__name__)

    tool = Callable()


class Mid(Base):
    def m(self, a, b=2):
        return ("Mid.m",) + super(Mid, self).m(a, b=b)


class Leaf(Mid):
    def m(self, a, b=2):
        return ("Leaf.m",) + super(Mid, self).m(a)

    def entries(self):
        return [super(Leaf, self).st(1), super(Leaf, self).cm(2), super(Leaf, self).prop,
                super(Leaf, self).tool(3)]

    def rebinding(self, other):
        return super(Leaf, self).m((self := other), self)


def attempt(fn, *args):
    try:
        return fn(*args)
    except (TypeError, AttributeError) as e:
        return (type(e).__name__, str(e))


leaf = Leaf()
print(leaf.m(1), Mid().m(2, 3))
print(leaf.entries())
print(leaf.rebinding(7))
original = Base.m
Base.m = lambda self, a, b=2: ("replaced", a, b)
print(leaf.m(4))
del Base.m
print(attempt(leaf.m, 5))
Base.m = original


class Other:
    def m(self, a, b=2):
        return ("Other.m", a)


def wrong_receiver():
    return super(Leaf, Other()).m(1)


def not_a_class():
    return super(5, leaf).m(1)


print(attempt(wrong_receiver), attempt(not_a_class))
Saved = Mid
Mid = Other
print(attempt(leaf.m, 6))
Mid = Saved
print(leaf.m(8))
