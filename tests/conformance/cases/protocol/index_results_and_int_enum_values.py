# What the users of __index__ and __length_hint__ make of a result that does not fit or is no
# int, and the values an int-mixin enum makes of what its members are given.
import array
import enum
import operator
from collections import deque


class Two:
    def __index__(self):
        return 2


class Huge:
    def __index__(self):
        return 2**100


class Negative:
    def __index__(self):
        return -2**100


class Color(enum.IntEnum):
    BIG = 2**100


containers = ([1, 2], (1, 2), "ab", b"ab", bytearray(b"ab"), deque([1]), array.array("i", [1]),
              range(3), memoryview(b"ab"))
for c in containers:
    for key in (Huge(), Negative(), Color.BIG, 2**100):
        try:
            c[key]
        except (IndexError, TypeError, OverflowError) as e:
            print(type(c).__name__, type(key).__name__, type(e).__name__, e)
for seq in ("ab", [1], deque([1]), deque([1], 2), array.array("i", [1])):
    for count in (Two(), Huge(), Negative()):
        for repeat in (lambda: seq * count, lambda: count * seq):
            try:
                print(type(seq).__name__, type(count).__name__, repeat())
            except (OverflowError, TypeError) as e:
                print(type(seq).__name__, type(count).__name__, type(e).__name__, e)
for count in (Huge(), 2**100):
    try:
        bytes(count)
    except OverflowError as e:
        print("bytes", e)


class NotAnInt:
    def __index__(self):
        return "x"

    def __iter__(self):
        return iter([65])


print(bytes(NotAnInt()), bytearray(NotAnInt()))


class HugeHint:
    def __length_hint__(self):
        return 2**100


class NegativeHint:
    def __length_hint__(self):
        return -2**100


class FalseHint:
    def __length_hint__(self):
        return False


for hinted in (HugeHint(), NegativeHint(), FalseHint()):
    try:
        print(operator.length_hint(hinted))
    except (OverflowError, ValueError, TypeError) as e:
        print(type(e).__name__, e)


class Converted(enum.IntEnum):
    TEXT = "5"
    REAL = 2.7
    ARGS = ("11", 2)
    FLAG = True
    BIG = 2**100
    LOW = -2**80


print([repr(m) for m in Converted], type(Converted.FLAG.value).__name__, Converted(2**100),
      Converted.BIG + 1, hash(Converted.BIG) == hash(2**100), {Converted.BIG: 1}[2**100])
for bad in ("x", None):
    try:
        class Bad(enum.IntEnum):
            X = bad
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)


class Mixed(int, enum.Enum):
    TEXT = "5"
    BIG = 2**70


print(repr(Mixed.TEXT), repr(Mixed.BIG), Mixed.BIG * 2, format(Converted.BIG, "x"))
