# super(C) of one argument: unbound until its __get__ binds it, which reading it as a class
# attribute through an instance does; its repr and its own attributes.
class A:
    def f(self):
        return "A.f"

    @classmethod
    def c(cls):
        return "A.c " + cls.__name__

    x = 5


class B(A):
    def f(self):
        return "B.f"


class C(B):
    sup = super(B)

    def g(self):
        return self.sup.f()


def show(call):
    try:
        r = call()
        print(r if isinstance(r, (str, int, bool)) else type(r).__name__)
    except Exception as e:
        print(type(e).__name__, e)


s = super(B)
print(repr(s))
for call in [
    lambda: s.f, lambda: s.x, lambda: s.__get__(B()).f(), lambda: s.__get__(B(), B).f(),
    lambda: s.__get__(None), lambda: s.__get__(None, B) is s, lambda: s.__get__(A()),
    lambda: s.__get__(), lambda: s.__thisclass__, lambda: s.__self__, lambda: s.__self_class__,
    lambda: super(B, B()).__thisclass__, lambda: super(B, B()).__self_class__,
    lambda: super(B, B).__self_class__, lambda: repr(super(B, B())).split(" at ")[0],
    lambda: repr(super(B, B)), lambda: super(B, B()).__get__(B()).f(), lambda: super(B, B).c(),
    lambda: super(1), lambda: super(B, 1), lambda: C().g(), lambda: type(C.sup).__name__,
]:
    show(call)
