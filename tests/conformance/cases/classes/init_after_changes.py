# Calling a plain class runs the __init__ its MRO holds at the call: a replaced or removed
# __init__, one gained by a base, a __new__ added or removed later, and none left at all.


class Base:
    def __init__(self, v):
        self.v = ("Base", v)


class Child(Base):
    pass


def make(cls, v):
    o = cls(v)
    return type(o).__name__, vars(o)


def main():
    for _ in range(2):
        print(make(Base, 1), make(Child, 2))
    Child.__init__ = lambda self, v: setattr(self, "w", v)
    print(make(Base, 3), make(Child, 4))
    del Child.__init__
    Base.__init__ = lambda self, v: setattr(self, "u", v * 2)
    print(make(Base, 5), make(Child, 6))
    Base.__new__ = lambda cls, v: object.__new__(cls)
    print(make(Base, 7), make(Child, 8))
    Child.__new__ = staticmethod(lambda cls, v: 42)
    print(Child(9), make(Base, 10))
    del Child.__new__
    print(make(Child, 11))

    class Other:
        def __init__(self, v):
            self.v = v

    class Sub(Other):
        pass

    print(make(Sub, 12))
    del Other.__init__
    try:
        make(Sub, 13)
    except TypeError as e:
        print("TypeError", e)


main()
