log = []


class Meta(type):
    @classmethod
    def __prepare__(mcs, name, bases, **kw):
        log.append(("prepare", name, kw))
        return {"prepared": True}

    def __new__(mcs, name, bases, ns, **kw):
        log.append(("new", name, list(ns)))
        cls = super().__new__(mcs, name, bases, ns)
        cls.made_by = mcs.__name__
        return cls

    def __init__(cls, name, bases, ns, **kw):
        log.append(("init", name, kw))
        super().__init__(name, bases, ns)

    def __call__(cls, *args, **kwargs):
        log.append(("call", cls.__name__, args))
        inst = super().__call__(*args, **kwargs)
        inst.via_meta = True
        return inst

    def describe(cls):
        return "class " + cls.__name__


class Model(metaclass=Meta, flag=1):
    x = 1

    def __init__(self, v):
        self.v = v


m = Model(5)
print(log)
print(m.v, m.via_meta, Model.prepared, Model.made_by, Model.describe())
print(type(Model) is Meta, isinstance(Model, Meta), isinstance(m, Model))


class Sub(Model):
    pass


print(type(Sub).__name__, Sub.made_by, Sub(1).via_meta, log[-1])


# A singleton through a metaclass __call__.
class Single(type):
    instances = {}

    def __call__(cls, *a):
        if cls not in Single.instances:
            Single.instances[cls] = super().__call__(*a)
        return Single.instances[cls]


class Config(metaclass=Single):
    def __init__(self):
        print("Config made")


print(Config() is Config())


# __new__ runs before __init__; an object of another class from __new__ skips __init__.
class Order:
    def __new__(cls, *args):
        print("new", cls.__name__, args)
        return super().__new__(cls)

    def __init__(self, a):
        print("init", a)


Order(1)


class Other:
    def __new__(cls):
        return 42

    def __init__(self):
        print("never")


print(Other())


# A registry through __init_subclass__ with keywords, found along the MRO.
class Plugin:
    registry = {}

    def __init_subclass__(cls, /, name=None, **kwargs):
        super().__init_subclass__(**kwargs)
        Plugin.registry[name or cls.__name__] = cls


class Alpha(Plugin, name="alpha"):
    pass


class Beta(Alpha):
    pass


print(sorted(Plugin.registry), Plugin.registry["alpha"] is Alpha)
for bad in ("class Gamma(Plugin, name='g', extra=1): pass", "class Delta(colour=1): pass"):
    try:
        exec_ok = False
        if "Gamma" in bad:

            class Gamma(Plugin, name="g", extra=1):
                pass

        else:

            class Delta(colour=1):
                pass

    except TypeError as e:
        print("TypeError:", e)


# type() with three arguments makes a new class each time, even with a taken name.
def method(self):
    return "method of " + type(self).__name__


Dyn = type("Dyn", (Alpha,), {"m": method, "n": 1})
Dyn2 = type("Dyn", (), {})
print(Dyn().m(), Dyn.n, Dyn is not Dyn2, Dyn.__name__, Dyn2.__qualname__, "Dyn" in Plugin.registry)
print(type("CacheInfo", (), {"a": 1})().a, type("time.struct_time", (), {}).__name__)


# Class factories give distinct classes of one name; instances keep their own.
def factory(n):
    class Made:
        value = n

        def get(self):
            return self.value

    return Made


A, B = factory(1), factory(2)
a, b = A(), B()
print(A is B, a.get(), b.get(), A.__qualname__, isinstance(a, B))


# A metaclass's __repr__ and properties serve its classes.
class Shown(type):
    def __repr__(cls):
        return f"<shown {cls.__name__}>"

    @property
    def upper_name(cls):
        return cls.__name__.upper()


class Widget(metaclass=Shown):
    pass


print(Widget, repr(Widget), str(Widget), Widget.upper_name, [Widget])
o = object()
print(type(o) is object, isinstance(o, object), callable(Widget), callable(Widget()))


# Iteration, len and subscripts of a class come from its metaclass.
class Catalogue(type):
    def __iter__(cls):
        return (item for item in cls.items)

    def __len__(cls):
        return len(cls.items)

    def __getitem__(cls, key):
        return cls.items[key] * 2


class Shelf(metaclass=Catalogue):
    items = [1, 2, 3]


class Broken(type):
    def __iter__(cls):
        return cls


class Loop(metaclass=Broken):
    pass


print(list(Shelf), len(Shelf), Shelf[1], 2 in Shelf)
try:
    for _ in Loop:
        pass
except TypeError as e:
    print("TypeError:", e)
