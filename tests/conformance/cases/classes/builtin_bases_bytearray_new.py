# object.__new__ refuses classes whose values carry a builtin body; bytearray as a base.
import collections


class L(list):
    pass


class NL(list):
    def __new__(cls, *args):
        return super().__new__(cls)


class Deeper(NL):
    pass


class Mixed:
    pass


class ML(Mixed, list):
    pass


class Own(collections.deque):
    def __new__(cls, *args):
        return super().__new__(cls)


class Plain:
    pass


for cls in (L, NL, Deeper, ML, Own):
    try:
        object.__new__(cls)
    except TypeError as e:
        print(e)
print(type(object.__new__(Plain)).__name__, NL([1]), Deeper(), list.__new__(L), Own([1, 2]))


class BA(bytearray):
    pass


class Tagged(bytearray):
    def __init__(self, *args):
        super().__init__(*args)
        self.tag = "t"


b = BA(b"ab")
print(b, len(b), b[0], b + b"c", type(b).__name__, isinstance(b, bytearray))
b.append(99)
b.extend(b"de")
b[0] = 65
print(b, bytes(b), b.decode(), b"".join([b, b"!"]), b.hex(), b[1:3])
del b[0]
print(b, b == bytearray(b"bcde"), list(b)[:2], b"c" in b, b.upper(), b.find(b"d"))
b += b"f"
print(b, type(b).__name__)
c = Tagged(3)
print(c, c.tag, Tagged(b"xy").upper(), Tagged(b"q") * 2)
print(BA(), BA([1, 2]), BA("hé", "utf-8"), BA.fromhex("4142"), type(BA.fromhex("41")).__name__)
for f in (lambda: hash(b), lambda: object.__new__(BA), lambda: BA(1.5)):
    try:
        f()
    except TypeError as e:
        print(e)


class B(bytes):
    pass


print(B.fromhex("4142"), type(B.fromhex("41")).__name__)
