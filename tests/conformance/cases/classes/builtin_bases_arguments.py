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
