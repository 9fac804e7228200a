class Root:
    def greet(self):
        return ["Root"]

    @classmethod
    def create(cls):
        return ["Root.create", cls.__name__]

    @staticmethod
    def helper():
        return "Root.helper"

    @property
    def label(self):
        return "root-label"


class Left(Root):
    def greet(self):
        return ["Left"] + super().greet()


class Right(Root):
    def greet(self):
        return ["Right"] + super().greet()

    @classmethod
    def create(cls):
        return ["Right.create"] + super().create()


class Bottom(Left, Right):
    def greet(self):
        return ["Bottom"] + super().greet()

    @classmethod
    def create(cls):
        return ["Bottom.create"] + super().create()

    def both(self):
        return super().helper(), super().label, super(Left, self).greet()


b = Bottom()
print(b.greet())
print(Bottom.create(), b.create())
print(b.both())
print([k.__name__ for k in Bottom.mro()], Bottom.mro()[-1] is object)


# super() inside a nested function and a comprehension of a method, and the two-argument form
# outside any class.
class Nested(Root):
    def inner(self):
        def f():
            return super(Nested, self).greet()

        return f()


print(Nested().inner(), super(Left, Bottom()).greet())
try:
    super(Left, 5)
except TypeError as e:
    print("TypeError:", e)


# Rebinding self in a method does not change the caller's variable.
class Rebind:
    def __init__(self):
        self.v = 1
        self = None

    def change(self):
        self = "other"
        return self


r = Rebind()
print(r.v, r.change(), type(r).__name__)


class WithInit:
    def __init__(self, a, b=2):
        super().__init__()
        self.a, self.b = a, b


w = WithInit(1)
print(w.a, w.b)
try:
    WithInit()
except TypeError as e:
    print("TypeError:", e)
try:
    Root(1)
except TypeError as e:
    print("TypeError:", e)


# The two-argument form with class and instance receivers.
class SA:
    @classmethod
    def make(cls):
        return "A.make " + cls.__name__

    @staticmethod
    def st():
        return "A.st"

    @property
    def p(self):
        return "A.p"

    def m(self):
        return "A.m"


class SB(SA):
    @classmethod
    def make(cls):
        return "SB>" + super(SB, cls).make()

    def m(self):
        return "SB>" + super(type(self), self).m()


print(SB.make(), super(SB, SB).make(), super(SB, SB).st(), super(SB, SB()).p, SB().m())
s = super(SB, SB())
print(s.m(), s.st(), s.make(), super(SB, SB).m(SB()))
try:
    super(SB, SA())
except TypeError as e:
    print("TypeError:", e)
try:
    super(SB, SB()).nothing
except AttributeError as e:
    print("AttributeError:", e)
