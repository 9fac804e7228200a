# Attributes read through a class and called with the instance given: the class's own bases are
# searched before its metaclass's methods (`type.__eq__` is object's, `C.__repr__` is object's
# though the metaclass defines one), type's own slots apply to classes, and the checks and
# __prepare__ every class reads from type are bound to it.


class M(type):
    def __repr__(cls):
        return "M!"

    def __eq__(cls, other):
        return "meta eq"

    __hash__ = type.__hash__

    def __instancecheck__(cls, x):
        # type's own check, by the bases alone: no call back into this hook.
        return type.__instancecheck__(cls, x) or x == "any"

    def hello(cls):
        return "hello " + cls.__name__


class C(metaclass=M):
    pass


class D(C):
    pass


class E(ValueError, metaclass=M):
    pass


TYPES = [object, type, int, bool, float, str, bytes, list, tuple, dict, set, range, slice,
         memoryview, property, zip, map, reversed, staticmethod, BaseException, ValueError,
         KeyError, StopIteration, M, C, D, E]
SAMPLES = {object: object(), type: int, int: 7, bool: True, float: 1.5, str: "ab", bytes: b"ab",
           list: [1, 2], tuple: (1, 2), dict: {"a": 1}, set: {1}, range: range(3),
           slice: slice(1, 2), memoryview: memoryview(b"ab"), property: property(),
           zip: zip([1]), map: map(abs, [1]), reversed: reversed([1]),
           staticmethod: staticmethod(abs), M: C, C: C(), D: D(), E: E("x")}
NAMES = ["__repr__", "__str__", "__eq__", "__ne__", "__lt__", "__init__", "__instancecheck__",
         "__subclasscheck__", "__prepare__"]


def shown(text):
    # Addresses differ between runs.
    return text.split(" at 0x")[0].split(" object at ")[0]


def run(f):
    try:
        return shown(repr(f()))
    except Exception as e:
        return f"{type(e).__name__}: {shown(str(e))}"


def calls(attr, sample, name):
    # __init__ is called with no instance only: what a builtin's own __init__ does with one is
    # beside the point here.
    if name == "__init__":
        return [run(lambda: attr())]
    return [run(lambda: attr()), run(lambda: attr(sample)), run(lambda: attr(sample, sample))]


for t in TYPES:
    sample = SAMPLES.get(t, t("x") if issubclass(t, BaseException) else None)
    print(t.__name__, "base", t.__base__)
    for name in NAMES:
        attr = getattr(t, name)
        print(" ", name, shown(repr(attr)), attr is getattr(object, name, None),
              *calls(attr, sample, name))

# The same reads as method calls.
print(type.__repr__(int), type.__repr__(C), type.__str__(C), repr(C), M.__repr__(C))
print(type.__eq__(int, int), type.__ne__(int, str), type.__lt__(int, int))
print(type.__hash__(int) == hash(int), type.__hash__ is object.__hash__)
print(run(lambda: type.__eq__(int)), run(lambda: type.__repr__(3)), run(lambda: type.__repr__()))
print(run(lambda: type.__init__(int)), type.__init__(int, "X"), type.__init__(int, "X", (), {}))
print(run(lambda: type.__init__(int, "X", b=1)), run(lambda: type.__init__(3)))
print(type.__call__(int, "5"), type.__name__, type.__qualname__, type.__module__)
print(isinstance(type.__eq__, type(object.__eq__)), isinstance(type.__repr__, type(int.__add__)))
print(C.__repr__ is object.__repr__, D.__eq__ is object.__eq__, C == 1, C.hello())
print(run(lambda: D.__eq__(D)), D.__eq__(D(), 1), E.__str__(E("msg")), E.__base__)
print(type.__instancecheck__(int, 3), type.__subclasscheck__(int, bool), int.__instancecheck__(3))
print(isinstance("any", C), isinstance(3, C), isinstance(D(), C), type.__instancecheck__(C, "any"))
print(C.__instancecheck__(D()), M.__instancecheck__(C, "any"), issubclass(D, C))
print(run(lambda: type.__instancecheck__()), run(lambda: type.__instancecheck__(3, 3)))
print(run(lambda: type.__instancecheck__(int)), run(lambda: int.__instancecheck__()))
print(run(lambda: type.__subclasscheck__(int, 3)), run(lambda: M.__subclasscheck__(C)))
print(type.__prepare__(), type.__prepare__("X", (), a=1), M.__prepare__("X", ()), C.__prepare__())
print(M.mro(C), run(lambda: M.mro()), M.__call__(C).__class__.__name__)
print(run(lambda: M.__or__(C)), M.__or__(C, None), run(lambda: M.__init__(C)))
print(run(lambda: bool.bit_length()), run(lambda: bool.__add__()), run(lambda: bool.__str__()))
print(run(lambda: ValueError.__eq__()), run(lambda: ValueError.add_note()))
print(run(lambda: list.__imul__([1])), run(lambda: bytearray.__imul__(bytearray())))
print(int.__base__, bool.__base__, object.__base__, type.__base__, M.__base__, KeyError.__base__)
print(float.__getformat__("double"), run(lambda: float.__getformat__("x")),
      run(lambda: float.__getformat__(1.5)), run(lambda: float.__getformat__()))

# A metaclass's __hash__ and __eq__ decide for its classes: hash(), ==, and dict and set keys.
class HashMeta(type):
    def __hash__(cls): return 7
    def __eq__(cls, other):
        print("eq", cls.__name__, getattr(other, "__name__", other))
        return True
class HK(metaclass=HashMeta): pass
class HL(metaclass=HashMeta): pass
keys = {HK: 1}
print(hash(HK), HL in keys, keys[HL], len({HK, HL}), HK != HL, [HK].index(HL), (HK,) == (HL,))
class EqMeta(type):
    def __eq__(cls, other): return cls is other
class NoHash(metaclass=EqMeta): pass
class LowHash(metaclass=type("LowMeta", (type,), {"__hash__": lambda cls: -1})): pass
class BadHash(metaclass=type("BadMeta", (type,), {"__hash__": lambda cls: "x"})): pass
print(run(lambda: hash(NoHash)), run(lambda: {NoHash}), hash(LowHash), run(lambda: hash(BadHash)))

# The iterator types' own methods read from the type apply to iterators of that type alone.
iterators = [lambda: zip([1, 2], "ab"), lambda: map(abs, [-1, 2]), lambda: filter(None, [0, 1]),
             lambda: enumerate("ab"), lambda: reversed([1, 2]), lambda: reversed("ab"),
             lambda: reversed(range(3)), lambda: iter((1, 2)), lambda: iter({1: 2}.items())]
for make in iterators:
    it = make()
    t = type(it)
    print(t.__name__, run(lambda: t.__next__(it)), t.__iter__(it) is it, shown(repr(t.__next__)),
          run(lambda: t.__length_hint__(it)), run(lambda: t.__length_hint__()),
          run(lambda: t.__next__()), run(lambda: t.__iter__(3)), list(it))
print(run(lambda: zip.__next__(map(abs, [1]))), run(lambda: zip.__next__(zip())))
print(list(range.__reversed__(range(1, 7, 2))), list(range(3).__reversed__()))
print(run(lambda: range.__reversed__()), run(lambda: range.__reversed__([1])),
      run(lambda: range(3).__reversed__(1)), shown(repr(range.__reversed__)))

# object.__format__ is a method of its own, which the types without one of theirs share.
print(shown(repr(object.__format__)), shown(repr(type(object.__format__))), object.__format__([1], ""))
print([t.__name__ for t in (list, bytes, tuple, dict, set, bytearray, range, type, bool, int, str, float)
       if t.__format__ is object.__format__], list.__format__(3, ""), bool.__format__(True, "d"))
print(run(lambda: object.__format__()), run(lambda: object.__format__(1)),
      run(lambda: list.__format__([1], "x")), run(lambda: bytes.__format__(b"a", 3)))

# BaseException.__setstate__ sets each item of a dict as an attribute; None sets nothing.
err = KeyError("k")
print(err.__setstate__({"args": [5], "x": 1}), err.args, err.x, err.__setstate__(None), vars(err))
print(run(lambda: err.__setstate__(3)), run(lambda: err.__setstate__({1: 2})), run(lambda: err.__setstate__()))
print(run(lambda: err.__setstate__({"__traceback__": 3})), run(lambda: BaseException.__setstate__()))
print(run(lambda: BaseException.__setstate__(3, {})), ValueError.__setstate__(err, {"y": 2}), err.y)
print(shown(repr(BaseException.__setstate__)), KeyError.__setstate__ is BaseException.__setstate__)
