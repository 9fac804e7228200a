counter = 0


def bump():
    global counter
    counter += 1
    return counter


class Body:
    """Doc."""

    total = 0
    for i in range(3):
        total += i
    del i
    items = [x * 2 for x in range(3)]
    assert total == 3, "sum"
    try:
        raise ValueError("inside")
    except ValueError as e:
        caught = str(e)
    if total > 2:
        big = True
    else:
        big = False
    while total < 10:
        total += 4
    n = bump()
    m = bump()
    table = {}
    table["k"] = n
    first, *rest = [1, 2, 3]
    label: str = "annotated"
    with_default = total if big else None
    import_free = len(items)

    def method(self):
        return self.total


print(Body.total, Body.items, Body.caught, Body.big, Body.n, Body.m, counter)
print(Body.table, Body.first, Body.rest, Body.label, Body.with_default, Body.import_free)
print(Body().method(), Body.__doc__, hasattr(Body, "i"), "total" in dir(Body) if False else "")
print(Body.__qualname__, Body.__annotations__)


# A global rebound by a function called from the class body stays rebound.
def set_global():
    global flag
    flag = "set"


class Caller:
    set_global()


print(flag)


# Names of the class body are not visible inside its methods; enclosing function locals are.
def outer():
    secret = "closure"

    class Inner:
        secret = "class attribute"

        def read(self):
            return secret

        class Deeper:
            pass

    return Inner


I = outer()
print(I().read(), I.secret, I.Deeper.__qualname__)


# Decorators evaluate top to bottom, before the bases; they apply bottom to top.
def trace(label):
    print("evaluate", label)

    def apply(cls):
        print("apply", label)
        cls.order = getattr(cls, "order", ()) + (label,)
        return cls

    return apply


def base():
    print("evaluate base")
    return object


@trace("outer")
@trace("inner")
class Traced(base()):
    print("body")


print(Traced.order)


# Bases are ordinary expressions.
class A:
    def who(self):
        return "A"


Alias = A


class B(Alias):
    pass


def make(parent):
    class C(parent):
        pass

    return C


print(B().who(), make(A)().who(), make(B).__mro__ if False else [k.__name__ for k in make(B).mro()])
try:

    class Bad(A, B):
        pass

except TypeError as e:
    print("TypeError:", e)


# Imports, global declarations, with and match statements run in the class body too.
g = 0


class K:
    import math as m
    from collections import OrderedDict

    global g
    g = 5

    class CM:
        def __enter__(self):
            return "entered"

        def __exit__(self, *a):
            return False

    with CM() as v:
        inside = v
    x = [1, 2]
    x[0] = 9
    x += [3]
    lam = lambda self: self.x
    match x:
        case [a, *rest]:
            matched = a


print(K.m.floor(2.5), K.OrderedDict.__name__, g, K.inside, K.x, K().lam(), K.matched, hasattr(K, "a"))
