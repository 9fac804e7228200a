# __index__ (instances, int enum members, bools) wherever an index-like integer is taken.
import operator
from enum import IntEnum
class I:
    def __init__(self, n): self.n = n
    def __index__(self): return self.n
class E(IntEnum):
    TWO = 2
    THREE = 3
def show(label, f):
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, type(e).__name__, e)
for x in (I(3), E.THREE, True):
    show("list*", lambda: [1, 2] * x)
    show("*list", lambda: x * [1, 2])
    show("str*", lambda: "ab" * x)
    show("tuple*", lambda: (1,) * x)
    show("bytes*", lambda: b"ab" * x)
    show("bytearray*", lambda: bytearray(b"ab") * x)
    show("list[]", lambda: [10, 20, 30, 40][x])
    show("tuple[]", lambda: (10, 20, 30, 40)[x])
    show("str[]", lambda: "abcd"[x])
    show("bytes[]", lambda: b"abcd"[x])
    show("range[]", lambda: range(10)[x])
    show("slice", lambda: [1, 2, 3, 4, 5][x:])
    show("slice2", lambda: "abcdef"[:x])
    show("range", lambda: range(x))
    show("hex", lambda: (hex(x), oct(x), bin(x)))
    show("bytes()", lambda: bytes(x))
    show("bytearray()", lambda: bytearray(x))
    show("bytes([])", lambda: bytes([x, 65]))
    show("bytearray([])", lambda: bytearray([x]))
    show("operator.index", lambda: operator.index(x))
    show("int()", lambda: int(x))
    show("round", lambda: round(1234.5678, x))
    show("chr", lambda: chr(x + 64) if isinstance(x, int) else chr(x))
    show("pow", lambda: pow(2, x, 5))
    show("ba item set", lambda: (lambda b: (b.__setitem__(0, x), b)[1])(bytearray(b"zz")))
    show("ba in", lambda: x in bytearray(b"\x03\x01"))
    show("list.pop", lambda: [1, 2, 3, 4].pop(x))
    show("list.insert", lambda: (lambda l: (l.insert(x, 9), l)[1])([1, 2, 3, 4]))
    show("str.center", lambda: "a".center(x))
    show("format", lambda: "{}".format([7, 8, 9, 10][x]))
    show("ljust", lambda: "ab".ljust(x + 2 if isinstance(x, int) else I(5)))
    show("to_bytes", lambda: (5).to_bytes(x, "big"))
    show("divmod", lambda: divmod(7, 2))
class F:
    def __int__(self): return 7
class G:
    def __index__(self): return 9
    def __int__(self): return 8
show("int(F)", lambda: int(F()))
show("int(G)", lambda: int(G()))
show("float(G)", lambda: float(G()))
show("complex(G)", lambda: complex(G()))
show("hex(F)", lambda: hex(F()))
show("index non-int", lambda: operator.index(2.5))
show("index returns str", lambda: [1, 2][type("X", (), {"__index__": lambda s: "a"})()])
show("bytes huge", lambda: bytes(I(-1)))
