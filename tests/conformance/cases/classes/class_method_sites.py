# Calls of functions read from a class at one site: classmethods (bound to the class read, not
# the class that defines them), staticmethods, plain functions called unbound, and the class
# changing under the site between calls.


class Base:
    def __init__(self, v):
        self.v = v

    @classmethod
    def make(cls, v):
        return cls.__name__, v

    @staticmethod
    def twice(v):
        return v * 2

    def plain(self, k=1):
        return self.v + k

    def gen(self):
        yield self.v


class Child(Base):
    pass


def calls(cls, obj):
    return cls.make(3), cls.twice(4), cls.plain(obj), cls.plain(obj, k=5), list(cls.gen(obj))


def main():
    b, c = Base(1), Child(10)
    for _ in range(2):
        print(calls(Base, b), calls(Child, c))
    Child.make = staticmethod(lambda v: ("static", v))
    Base.twice = classmethod(lambda cls, v: (cls.__name__, v))
    print(calls(Base, b), calls(Child, c))
    del Child.make
    Base.plain = staticmethod(len)
    try:
        calls(Base, b)
    except TypeError as e:
        print("TypeError", e)
    Base.plain = lambda self, k=0: ("lambda", self.v, k)
    print(calls(Base, b), calls(Child, c))
    Base.twice = staticmethod(abs)
    print(Base.twice(-3), Child.twice(-4))
    for bad in ((), (1, 2)):
        try:
            Base.make(*bad)
        except TypeError as e:
            print("TypeError", e)
    try:
        Base.missing(1)
    except AttributeError as e:
        print("AttributeError", e)
    m = Base.make
    print(m(7), m.__self__ is Base, Child.make.__self__ is Child)


main()
