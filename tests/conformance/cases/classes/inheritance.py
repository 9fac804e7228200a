class A:
    tag = "A"

    def who(self):
        return "A"

    def hello(self):
        return "hello from " + self.who()


class B(A):
    def who(self):
        return "B"


class C(A):
    tag = "C"

    def who(self):
        return "C+" + super().who()


class D(B, C):
    def who(self):
        return "D+" + super().who()


print(D().hello(), D().tag, B().tag)
print(isinstance(D(), C), isinstance(B(), C))


class Base:
    def __init__(self, n):
        self.n = n


class Derived(Base):
    def __init__(self, n, m):
        super().__init__(n)
        self.m = m


d = Derived(1, 2)
print(d.n, d.m)


class X: pass
class Y(X): pass


for bases in [(X, Y), (X, X)]:
    try:
        class Z(*bases):
            pass
    except TypeError as e:
        print("TypeError:", e)


class P:
    count = 0

    @staticmethod
    def twice(x):
        return 2 * x

    @classmethod
    def make(cls, n):
        obj = cls()
        obj.n = n
        cls.count += 1
        return obj


class Q(P):
    pass


q = Q.make(3)
print(type(q).__name__, q.n, P.twice(4), q.twice(5), Q.count, P.count)


class MyError(Exception):
    pass


class Sub(MyError):
    def describe(self):
        return "sub:" + str(self.args)


try:
    raise Sub("x", 1)
except MyError as e:
    print(type(e).__name__, e.args, e.describe(), isinstance(e, Exception))
try:
    raise MyError
except Exception as e:
    print(repr(e.args))


class Root:
    def __init__(self):
        self.trail = ["Root"]


class Left(Root):
    def __init__(self):
        super().__init__()
        self.trail.append("Left")


class Right(Root):
    def __init__(self):
        super().__init__()
        self.trail.append("Right")


class Both(Left, Right):
    def __init__(self):
        keep = lambda: self
        super().__init__()
        keep().trail.append("Both")


print(Both().trail)


# A class defining __eq__ without __hash__ is unhashable, and so are its subclasses.
class Equal:
    def __eq__(self, other):
        return True


class EqualChild(Equal):
    pass


print(Equal.__hash__, EqualChild.__hash__, Equal() == 1)
try:
    hash(EqualChild())
except TypeError as e:
    print("TypeError:", e)
