# What a builtin type inherits from object (int.__init__, tuple.__str__) is object's slot wrapper:
# it shows, is named and applies to any value as object's; bool's inherited slots are int's.
# Slot methods show as slot wrappers, class and static methods as built-in methods of the type
# (read through a value too), or bound methods of a library class CPython writes in Python.
import collections
import datetime
import decimal
import enum
import fractions


def shown(m):
    r = repr(m)
    return r[:r.find(" at ")] + ">" if " at " in r else r


class Plain:
    pass


for m in [int.__init__, tuple.__str__, list.__init__, str.__str__, bool.__hash__, bool.__repr__,
          int.__add__, dict.__getitem__, property.__repr__, dict.fromkeys, bytes.fromhex,
          str.maketrans, int.__new__]:
    print(type(m).__name__, shown(m), m.__qualname__)
for m in [{}.fromkeys, (1).from_bytes, datetime.date.fromisoformat, decimal.Decimal.from_float,
          collections.OrderedDict.fromkeys, collections.Counter.fromkeys,
          fractions.Fraction.from_float]:
    print(type(m).__name__, shown(m))
print(object.__init__.__qualname__, Plain.__init__.__qualname__, Plain.__str__.__qualname__)
print(int.__new__.__self__, int.__new__(int, "7"))

# object's __init__ takes any arguments for a value whose type made it in __new__ and keeps
# object's __init__; a type or class with its own __init__ refuses them.
for call in [lambda: int.__init__("x"), lambda: int.__str__("x"), lambda: tuple.__str__([1]),
             lambda: object.__init__(5, 1), lambda: object.__init__((), 1, k=2),
             lambda: object.__init__([], 1), lambda: object.__init__(object(), 1),
             lambda: list.__init__(())]:
    try:
        print(repr(call()))
    except TypeError as e:
        print("TypeError", e)


class I(int):
    def __init__(self, v):
        int.__init__(self, v)


class T(tuple):
    def __init__(self, v):
        tuple.__init__(self)


try:
    I(5)
except TypeError as e:
    print("TypeError", e)
print(T([1, 2]))


# An enum mixing in a type may store the type's inherited __str__ and show its members' values.
class Rate(float, enum.Enum):
    HALF = 0.5
    __str__ = float.__str__
    __repr__ = float.__repr__


class Word(str, enum.Enum):
    HI = "hi"
    __str__ = str.__str__


print(str(Rate.HALF), f"{Rate.HALF}", str(Word.HI), bool.__str__(True))
