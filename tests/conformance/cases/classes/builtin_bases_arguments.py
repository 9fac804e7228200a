# Builtin functions, methods and library functions given instances of classes deriving from
# builtin types where they expect values of those types.
import base64
import hashlib
import heapq
import json
import re
import statistics
from collections import deque


class L(list):
    pass


class S(str):
    pass


class I(int):
    pass


class F(float):
    pass


class D(dict):
    pass


class T(tuple):
    pass


class B(bytes):
    pass


def show(label, f):
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, "error", type(e).__name__, e)


print("text and bytes")
show("bytes join", lambda: b"-".join([B(b"x"), B(b"y")]))
show("int base", lambda: int(S("ff"), I(16)))
show("ord", lambda: ord(S("a")))
show("center", lambda: "a".center(I(5), S("*")))
show("bytes center", lambda: b"a".center(I(3), B(b"*")))
show("bytes()", lambda: bytes(S("hi"), S("ascii")))
show("encode", lambda: S("hi").encode(S("utf-8"), S("strict")))
show("decode", lambda: B(b"hi").decode(S("ascii")))
show("from_bytes", lambda: int.from_bytes(B(b"\x01\x00"), S("little")))
show("find", lambda: "abcabc".find(S("b"), I(2), I(6)))
show("format spec", lambda: format(I(5), S("03d")))
show("print sep", lambda: print("a", "b", sep=S("-"), end=S("!\n")))

print("numbers and sequences")
show("percent tuple", lambda: "%s-%d" % T(("a", I(2))))
show("percent mapping", lambda: "%(a)s" % D(a=S("x")))
show("complex", lambda: complex(I(1), F(2.0)))
show("deque maxlen", lambda: deque(L([1, 2, 3]), I(2)))

print("library functions")
show("re.sub", lambda: re.sub(S("a+"), S("<\\g<0>>"), S("caab")))
show("re.match", lambda: re.match(S("(a)b"), S("abc")).group(I(1)))
show("json.loads", lambda: json.loads(S('{"a": [1]}')))
show("base64", lambda: base64.b64encode(B(b"hi")))
show("hashlib", lambda: hashlib.sha256(B(b"x")).hexdigest()[:12])
show("statistics", lambda: statistics.mean(L([I(1), I(2)])))
heap = L([3, 1, 2])
heapq.heapify(heap)
heapq.heappush(heap, I(0))
print("heapq", heap, type(heap).__name__)

print("refusals name the class")
show("ord list", lambda: ord(L()))
show("complex list", lambda: complex(L()))
show("heapify tuple", lambda: heapq.heapify(T()))
show("json list", lambda: json.loads(L()))
show("int base list", lambda: int(L(), 10))
show("heappush tuple", lambda: heapq.heappush(T(), 1))
show("complex text", lambda: complex(S("1+2j")))
show("complex text and number", lambda: complex(S("1"), I(2)))


class Position:
    def __index__(self):
        return 0


print("indexes")
for key in (I(0), Position()):
    items = [1, 2, 3]
    items.__setitem__(key, 9)
    items.__delitem__(key)
    data = bytearray(b"ab")
    data[key] = 65
    del data[key]
    print(items, data, (1, 2).__getitem__(key))
show("islice", lambda: list(__import__("itertools").islice(L([1, 2, 3]), I(1), I(3))))
show("translate", lambda: "abc".translate(D({97: S("x"), 98: None})))
show("translate str table", lambda: "abc".translate("xyz"))


class Even:
    def __eq__(self, other):
        return other == 4

    __hash__ = None


class Odd(int):
    def __eq__(self, other):
        return other == 3


print("more library functions")
import datetime
import decimal
import fractions
import random
import string
import textwrap

show("Fraction", lambda: (fractions.Fraction(I(1), I(3)), fractions.Fraction(S("2/4"))))
show("Decimal", lambda: decimal.Decimal(S("1.5")) + decimal.Decimal(I(1)))
show("random", lambda: (random.seed(I(1)), random.randint(I(1), I(10)))[1])
show("date", lambda: datetime.date(I(2020), I(1), I(2)).strftime(S("%Y-%m-%d")))
show("timedelta", lambda: datetime.timedelta(days=I(1), seconds=F(1.5)))
show("json separators", lambda: json.dumps(L([1, 2]), indent=I(1), separators=T((S(","), S(":")))))
show("Template", lambda: string.Template(S("$a")).substitute(D(a=1)))
show("strip", lambda: "xax".strip(S("x")) + "ab".removeprefix(S("a")))
show("maketrans", lambda: str.maketrans(S("a"), S("b"), S("c")))
show("fromhex and hex", lambda: (bytes.fromhex(S("4142")), B(b"AB").hex(S(":"))))
show("memoryview", lambda: bytes(memoryview(B(b"ab"))))
show("dedent", lambda: textwrap.dedent(S("  a\n  b")))
show("getattr", lambda: (getattr(1, S("real")), hasattr(1, S("imag"))))
show("isinstance", lambda: (isinstance(1, T((int, str))), issubclass(bool, T((int,)))))
show("type()", lambda: type(S("X"), T((object,)), D(a=1)).a)
show("percent star", lambda: "%*d|%c%c" % T((I(3), I(5), I(65), S("b"))))
show("bytes percent", lambda: b"%s %d %c" % (B(b"x"), I(2), B(b"y")))
show("range in", lambda: (I(2) in range(5), Even() in range(10), Odd(4) in range(5)))

print("decoding and callables")
import functools
import operator

show("str()", lambda: (str(B(b"hi"), S("ascii")), str(b"hi", encoding=S("ascii"))))
show("str() of a list", lambda: str(L(), "ascii"))
show("lru_cache", lambda: functools.lru_cache(maxsize=I(2))(abs)(-1))
show("getters", lambda: (operator.attrgetter(S("real"))(I(3)), operator.methodcaller(S("upper"))("a")))
show("json indent", lambda: json.dumps(D(b=1, a=L([I(1)])), sort_keys=True, indent=S("  ")))


class Walks:
    def __iter__(self):
        return iter([7])


print("slice assignment")
items = [1, 2, 3]
items[0:1] = T((9, 8))
items[3:] = Walks()
items[:0] = L(["a"])
print(items)
items.__setitem__(slice(0, 2), T((5,)))
items.__setitem__(slice(None, None, 2), L([0, 0]))
print(items)
show("slice of a number", lambda: items.__setitem__(slice(0, 1), I(3)))
