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
