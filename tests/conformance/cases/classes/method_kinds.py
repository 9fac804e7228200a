def tagged(f):
    print("decorating a", type(f).__name__)
    return f


class Tools:
    count = 0

    @staticmethod
    @tagged
    def add(a, b):
        return a + b

    @tagged
    @classmethod
    def make(cls, n):
        cls.count += n
        return cls.__name__, cls.count

    def plain(x):
        return x * 2

    double = staticmethod(plain)
    build = classmethod(lambda cls: cls.__name__)


class More(Tools):
    pass


print(Tools.add(1, 2), Tools().add(3, 4))
print(Tools.make(1), Tools().make(2), More.make(5), Tools.count, More.count)
print(Tools.double(4), Tools().double(5), More.build(), More().build())
print(isinstance(staticmethod(len), staticmethod), type(classmethod(len)).__name__)
print(staticmethod(len)([1, 2]), classmethod(len).__func__)


# Any callable decorates a class.
class Registry:
    def __init__(self):
        self.seen = []

    def __call__(self, cls):
        self.seen.append(cls.__name__)
        return cls

    def add(self, cls):
        self.seen.append("add:" + cls.__name__)
        return cls


reg = Registry()


@reg
@reg.add
class One:
    pass


print(reg.seen, One.__name__)


# Callable instance attributes beat class methods; builtins stored on the class are called
# unbound; calling a non-callable attribute is a TypeError.
class Holder:
    factory = list
    size = 3

    def run(self):
        return "class method"


h = Holder()
h.run = lambda: "instance callable"
print(h.run(), h.factory(), Holder.factory("ab"))
try:
    h.size()
except TypeError as e:
    print("TypeError:", e)


class Callable:
    def __call__(self, x):
        return x * 3


print(callable(Callable()), callable(Holder()), callable(staticmethod(len)), Callable()(2))
