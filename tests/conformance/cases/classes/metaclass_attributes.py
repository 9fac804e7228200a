# What a metaclass gives its classes: data descriptors that take precedence over the class's
# own entries, methods and plain attributes behind them, the attribute hooks, operators,
# membership and the isinstance/issubclass hooks; names a __prepare__ namespace holds are
# visible in the class body.
class Logged:
    def __get__(self, obj, owner=None):
        return ("get", obj.__name__ if obj is not None else None, owner.__name__)

    def __set__(self, obj, value):
        print("set", obj.__name__, value)

    def __delete__(self, obj):
        print("delete", obj.__name__)


class Meta(type):
    logged = Logged()
    tag = "meta tag"

    @property
    def label(cls):
        return "label of " + cls.__name__

    @label.setter
    def label(cls, value):
        print("label set", cls.__name__, value)

    def describe(cls, n):
        return f"{cls.__name__} x{n}"


class C(metaclass=Meta):
    label = "own label"
    logged = "own logged"
    tag = "own tag"


print(C.label, C.logged, C.tag, C.describe(2), Meta.tag)
C.label = 1
C.logged = 2
del C.logged
print(C.tag, getattr(C, "label"), hasattr(C, "describe"))
setattr(C, "label", 3)
for name in ("label", "describe", "tag"):
    try:
        getattr(C(), name)
    except AttributeError as e:
        print("AttributeError:", e)
print(type(C) is Meta, isinstance(C, Meta), isinstance(C, type), issubclass(Meta, type))
print(issubclass(type(C), type), C.mro(), type(Meta))


class Hooks(type):
    def __getattr__(cls, name):
        return f"computed {cls.__name__}.{name}"

    def __setattr__(cls, name, value):
        print("setattr", cls.__name__, name, value)
        super().__setattr__(name, value * 2)

    def __delattr__(cls, name):
        print("delattr", cls.__name__, name)
        super().__delattr__(name)

    def __len__(cls):
        return 3

    def __contains__(cls, item):
        return item == 1

    def __or__(cls, other):
        return (cls.__name__, other.__name__)

    def __instancecheck__(cls, obj):
        return obj == 5

    def __subclasscheck__(cls, sub):
        return sub is int


class H(metaclass=Hooks):
    real = 1


print(H.real, H.missing)
H.real = 4
print(H.real)
del H.real
print(H.real, len(H), 1 in H, 2 in H, H | H)
print(isinstance(5, H), isinstance(4, H), issubclass(int, H), issubclass(str, H))


class Prepared(type):
    @classmethod
    def __prepare__(mcs, name, bases, **kw):
        return {"injected": 42, "kw": kw}


class P(metaclass=Prepared):
    doubled = injected * 2
    seen = kw


print(P.injected, P.doubled, P.seen)


class KeyedError(KeyError):
    pass


print(KeyedError.mro())
