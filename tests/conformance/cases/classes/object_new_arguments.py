# Arguments reaching object.__new__ and object.__init__ in each combination of overridden
# __new__ and __init__, with CPython's texts.


def attempt(label, make):
    try:
        make()
        print(label, "ok")
    except TypeError as e:
        print(label, "TypeError:", e)


class Plain:
    pass


class New:
    def __new__(cls, *args):
        return super().__new__(cls)


class Init:
    def __init__(self, *args):
        pass


class Both:
    def __new__(cls, *args):
        return super().__new__(cls)

    def __init__(self, *args):
        pass


class PassesNew:
    def __new__(cls, *args):
        return object.__new__(cls, *args)


class PassesInit:
    def __init__(self, *args):
        object.__init__(self, *args)


class Child(Init):
    pass


for C in (Plain, New, Init, Both, PassesNew, PassesInit, Child):
    n = C.__name__
    attempt(f"{n}()", lambda: C())
    attempt(f"{n}(1)", lambda: C(1))
    attempt(f"{n}(x=1)", lambda: C(x=1))
    attempt(f"object.__new__({n})", lambda: object.__new__(C))
    attempt(f"object.__new__({n}, 1)", lambda: object.__new__(C, 1))
    attempt(f"object.__new__({n}, x=1)", lambda: object.__new__(C, x=1))
    attempt(f"object.__init__({n}(), 1)", lambda: object.__init__(object.__new__(C), 1))
attempt("object(1)", lambda: object(1))


# `__init__ = object.__init__` overrides nothing; a builtin type's own __init__ (deque's) counts
# as an override, one made in __new__ (int's, Decimal's) does not.
class AliasInit:
    __init__ = object.__init__


class IntChild(int):
    pass


import collections
import decimal

attempt("object.__init__(AliasInit(), 1)", lambda: object.__init__(AliasInit(), 1))
attempt("AliasInit(1)", lambda: AliasInit(1))
for v in (decimal.Decimal(1), 5, "s", (1,), frozenset(), [1], {}, set(), bytearray(),
          collections.deque(), collections.OrderedDict(), object(), IntChild(3)):
    attempt(f"object.__init__({type(v).__name__}, 1)", lambda: object.__init__(v, 1))
    attempt(f"object.__init__({type(v).__name__}, x=1)", lambda: object.__init__(v, x=1))
