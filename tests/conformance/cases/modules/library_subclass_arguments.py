# Library functions given instances of classes deriving from builtin types, and the errors of
# calls whose `*` or `**` value is refused: each read as CPython 3.11 reads it.
import collections
import enum
import io
import math
import operator
import struct


class L(list):
    pass


class Counted(list):
    def __len__(self):
        return 0


class Own(int):
    def __iter__(self):
        return iter([1, 1, 2])


class Plain(int):
    pass


for seq in (L([1, 2, 1]), Counted([1]), (0, 1), Own(5)):
    print(type(seq).__name__, operator.countOf(seq, 1), operator.indexOf(seq, 1))
for bad in (5, Plain(5), None):
    try:
        operator.countOf(bad, 1)
    except TypeError as e:
        print(e)


class S(str):
    pass


print(repr(io.StringIO(S("a\r\nb"), newline=None).read()), repr(io.StringIO("x", S("")).read()))
for names in ([3, 1, 2], [(1,)], [("a", 1, 2)], [("a", 1), ("b", 2)], [["a", 1]], ["a", "b"],
              [("a", 1), 5]):
    try:
        print([m.name for m in enum.Enum("E", names)])
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)


def f(*args, **kwargs):
    return args


class C:
    def m(self, *args):
        return args


calls = {
    "f(1, *5)": lambda: f(1, *5),
    "f(*5, 1)": lambda: f(*5, 1),
    "f(*[1], *5)": lambda: f(*[1], *5),
    "f(*5)": lambda: f(*5),
    "f(*5, a=1)": lambda: f(*5, a=1),
    "C().m(1, *5)": lambda: C().m(1, *5),
    "C().m(*5)": lambda: C().m(*5),
    "print(1, *5)": lambda: print(1, *5),
    "math.hypot(*5)": lambda: math.hypot(*5),
    "math.hypot(*Plain(5))": lambda: math.hypot(*Plain(5)),
    "math.hypot(**5)": lambda: math.hypot(**5),
    "collections.Counter(*5)": lambda: collections.Counter(*5),
    "collections.deque(**None)": lambda: collections.deque(**None),
    "math.hypot(**{'a': 1}, **{'a': 2})": lambda: math.hypot(**{"a": 1}, **{"a": 2}),
    "struct.pack('i', *5)": lambda: struct.pack("i", *5),
}
for text, call in calls.items():
    try:
        call()
    except TypeError as e:
        print(text, "|", e)


class X:
    def __index__(self):
        return 4


class IndexedList(list):
    def __index__(self):
        return 9


class IndexedFloat(float):
    def __index__(self):
        return 7


class IndexedInt(int):
    def __index__(self):
        return 7


readers = {
    "sqrt": math.sqrt, "floor": math.floor, "log": math.log, "pow": lambda v: math.pow(v, 1),
    "pack": lambda v: struct.pack("i", v), "%d": lambda v: "%d" % v, "%x": lambda v: "%x" % v,
    "repeat": lambda v: len([0] * v), "repeated": lambda v: len(v * [0]),
    "repeat str": lambda v: "ab" * v,
}
for v in (X(), IndexedList(), IndexedFloat(2.0), IndexedInt(16), S("3")):
    for name, read in readers.items():
        try:
            print(type(v).__name__, name, read(v))
        except (TypeError, ValueError, struct.error) as e:
            print(type(v).__name__, name, type(e).__name__, e)


class Getter:
    def __getitem__(self, i):
        return i

    def __add__(self, other):
        return "added"


class Bare:
    def __getitem__(self, i):
        return i


class Adder:
    def __add__(self, other):
        return "adder"


class OwnAdd(list):
    def __add__(self, other):
        return "own"


class DictAdd(dict):
    def __add__(self, other):
        return "dict add"


class IntGet(int):
    def __getitem__(self, i):
        return i


class SetGet(set):
    def __getitem__(self, i):
        return i


pairs = ((Getter(), Getter()), (Getter(), Bare()), (Bare(), Bare()), (Adder(), Adder()),
         (OwnAdd([1]), [2]), ("a", "b"), ((1,), (2,)), (1, 2), ({}, {}), (DictAdd(), {}),
         (IntGet(2), IntGet(3)), (SetGet(), SetGet()))
for a, b in pairs:
    for concat in (operator.concat, operator.iconcat):
        try:
            print(type(a).__name__, type(b).__name__, concat.__name__, concat(a, b))
        except TypeError as e:
            print(type(a).__name__, type(b).__name__, concat.__name__, "!", e)
