# The special methods of builtin types read from classes: each is the slot wrapper (or __new__)
# of the type along the bases that defines it, one object however and wherever it is read, as
# `cls.__init__ is object.__init__` and `type(x).__repr__ is object.__repr__` rely on.
import collections
import decimal

TYPES = [object, int, bool, float, complex, str, bytes, bytearray, list, tuple, dict, set,
         frozenset, type, range, slice, memoryview, property, collections.deque,
         collections.OrderedDict, collections.defaultdict, decimal.Decimal, BaseException,
         Exception, ValueError, LookupError, KeyError, OSError, StopIteration, SystemExit]
SLOTS = """__abs__ __add__ __and__ __bool__ __call__ __contains__ __delattr__ __delete__
__delitem__ __divmod__ __eq__ __float__ __floordiv__ __ge__ __get__ __getattribute__ __getitem__
__gt__ __hash__ __iadd__ __iand__ __imul__ __index__ __init__ __int__ __invert__ __ior__ __isub__
__iter__ __ixor__ __le__ __len__ __lshift__ __lt__ __mod__ __mul__ __ne__ __neg__ __new__
__next__ __or__ __pos__ __pow__ __radd__ __rand__ __rdivmod__ __repr__ __rfloordiv__ __rlshift__
__rmod__ __rmul__ __ror__ __rpow__ __rrshift__ __rshift__ __rsub__ __rtruediv__ __rxor__ __set__
__setattr__ __setitem__ __str__ __sub__ __truediv__ __xor__""".split()
SUBCLASSABLE = {int, float, complex, str, bytes, bytearray, list, tuple, dict, set, frozenset,
                collections.deque, collections.OrderedDict, collections.defaultdict,
                decimal.Decimal, BaseException, Exception, ValueError, LookupError, KeyError,
                OSError, StopIteration, SystemExit, object}

# The names a class reads from its metaclass (`int.__call__`, `str.__or__`) are method-wrappers
# bound to it, left out here; these types define them themselves.
OWN_OR = {int, bool, set, frozenset, dict, collections.OrderedDict, collections.defaultdict, type}


def own(t, name):
    if name in ("__or__", "__ror__"):
        return t in OWN_OR
    return name != "__call__" or t is type


def shown(v):
    # What the repr tells: a slot wrapper's or method's owner, or the kind of builtin method
    # (a static method bound to a type shows the type's address, which differs between runs).
    text = repr(v)
    if text.startswith(("<slot wrapper", "<method '")):
        return text[1] + ":" + text.split("'")[3]
    return text.split(" at 0x")[0]


def flags(*tests):
    return "".join("1" if t else "0" for t in tests)


for t in TYPES:
    sub = type("Sub", (t,), {}) if t in SUBCLASSABLE else None
    for name in SLOTS:
        if not hasattr(t, name) or not own(t, name):
            continue
        v = getattr(t, name)
        if v is None:
            print(t.__name__, name, None)
            continue
        again = getattr(t, name)
        base = getattr(object, name, None)
        row = [t.__name__, name, shown(v),
               flags(v is again, v == again, hash(v) == hash(again), id(v) == id(again),
                     v is base, v == base)]
        if sub is not None:
            from_sub = getattr(sub, name)
            row.append(flags(from_sub is v, from_sub == v, shown(from_sub) == shown(v)))
            if name == "__new__" and t is object:
                row.append(flags(sub().__new__ is v))
        print(*row)


# The wrappers called: each applies to values of the type defining it, and of its subtypes.
class IntChild(int):
    pass


class Plain:
    pass


def attempt(label, call):
    try:
        print(label, repr(call()))
    except TypeError as e:
        print(label, "TypeError:", e)


attempt("int getattribute int", lambda: int.__getattribute__(5, "real"))
attempt("int getattribute bool", lambda: int.__getattribute__(True, "imag"))
attempt("int getattribute child", lambda: IntChild.__getattribute__(IntChild(3), "real"))
attempt("int getattribute str", lambda: int.__getattribute__("s", "upper"))
attempt("int getattribute none", lambda: int.__getattribute__())
attempt("deque getattribute", lambda: collections.deque.__getattribute__(
    collections.deque([1], 3), "maxlen"))
attempt("deque getattribute list", lambda: collections.deque.__getattribute__([], "maxlen"))
attempt("object getattribute", lambda: object.__getattribute__(5, "real"))
attempt("type or", lambda: (type.__or__(int, str), type.__ror__(int, None), Plain.__or__(str)))
attempt("type or other", lambda: type.__or__(int, 5))
attempt("type call", lambda: (type.__call__(int, "5"), type.__call__(ValueError, "x"),
                              type.__call__(collections.deque, [1])))
attempt("type call int", lambda: type.__call__(5))
attempt("type setattr int", lambda: type.__setattr__(5, "x", 1))
