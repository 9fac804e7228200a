# A special method set to None in a class body declares its operation absent: iter, reversed,
# `in` and hash refuse the instances with their own messages, subclasses of builtin types too,
# while a __len__ or __bool__ set to None is just a None that is called.
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


class Seq:
    def __len__(self):
        return 2

    def __getitem__(self, i):
        if i >= 2:
            raise IndexError(i)
        return i * 10


class NoReversed(Seq):
    __reversed__ = None


class NoIter(Seq):
    __iter__ = None


class NoContains(Seq):
    __contains__ = None


class NoHash(Seq):
    __hash__ = None


class NoLen(Seq):
    __len__ = None


class NoBool(Seq):
    __bool__ = None


class ListNoReversed(list):
    __reversed__ = None


class DictNoContains(dict):
    __contains__ = None


class SetNoIter(set):
    __iter__ = None


for cls in (Seq, NoReversed, NoIter, NoContains, NoHash, NoLen, NoBool):
    v = cls()
    show(f"{cls.__name__} reversed", lambda: list(reversed(v)))
    show(f"{cls.__name__} iter", lambda: list(iter(v)))
    show(f"{cls.__name__} in", lambda: (10 in v, 5 not in v))
    show(f"{cls.__name__} hash", lambda: type(hash(v)).__name__)
    show(f"{cls.__name__} len", lambda: len(v))
    show(f"{cls.__name__} bool", lambda: bool(v))
show("list subclass reversed", lambda: reversed(ListNoReversed([1, 2])))
show("list subclass iter", lambda: list(ListNoReversed([1, 2])))
show("dict subclass in", lambda: "a" in DictNoContains(a=1))
show("dict subclass get", lambda: DictNoContains(a=1)["a"])
show("set subclass iter", lambda: list(SetNoIter({1})))
show("set subclass in", lambda: 1 in SetNoIter({1}))


def contains_in_function(v):
    return [x in v for x in (0, 10)]


for i in range(3):
    show(f"in inside a function {i}", lambda: contains_in_function(NoContains()))
show("in a comprehension", lambda: [x for x in range(3) if x in NoContains()])
