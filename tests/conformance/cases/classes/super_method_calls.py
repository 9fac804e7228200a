# super().name(...) calls: keywords and unpacking, an instance attribute of the same name, the
# base's method replaced between calls, self rebound or deleted first, and entries that are
# no plain function (a callable instance, a lambda, a missing name).


class Callable:
    def __call__(self, *args):
        return ("callable", args)


class Base:
    def m(self, a, b=2, *rest, k=0):
        return ("Base.m", a, b, rest, k)

    tool = Callable()
    short = lambda self, x: ("lambda", x)


class Child(Base):
    def m(self, a, b=2, *rest, k=0):
        return ("Child",) + super().m(a, b, *rest, k=k)

    def calls(self):
        args = (3, 4, 5)
        return [
            super().m(1),
            super().m(1, k=9),
            super().m(*args),
            super().m(**{"a": 7, "b": 8}),
            super().tool(1, 2),
            super().short(5),
        ]

    def rebound(self):
        self = 5
        return super().m(1)

    def deleted(self):
        del self
        return super().m(1)

    def missing(self):
        return super().nothing()


c = Child()
c.m = lambda *a: "own attribute"
print(c.calls())
print(Child.m(c, 0))
for i in range(3):
    print(Child.m(c, i))
    Base.m = lambda self, a, b=2, *rest, k=0: ("replaced", a, i)
for name in ["rebound", "deleted", "missing"]:
    try:
        print(getattr(c, name)())
    except (TypeError, RuntimeError, AttributeError, UnboundLocalError) as e:
        print(type(e).__name__, e)


class Deep(Child):
    def m(self, a, b=2, *rest, k=0):
        if a > 0:
            return super().m(a - 1) + self.m(a - 1)
        return ("Deep",)


print(len(Deep().m(6)))
