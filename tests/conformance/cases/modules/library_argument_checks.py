# Library functions check their arguments in CPython's order, with its messages.
import array
import io
import json
import re
import typing

checks = [
    lambda: array.array("é", "x"),
    lambda: array.array("a", [1]),
    lambda: array.array("i").extend(),
    lambda: array.array("i").extend([1], [2]),
    lambda: array.array("i").index(1, x=2),
    lambda: io.StringIO("abc").read(2**70),
    lambda: io.StringIO("abc").truncate(-2**70),
    lambda: re.compile("a").scanner("a", "b"),
    lambda: re.compile("a").scanner(b"a"),
    lambda: re.compile("a").sub(1, 2),
    lambda: re.compile("a").sub("x", 2),
    lambda: int.from_bytes(b"a", 1),
    lambda: (1).to_bytes(1, 1),
    lambda: type("a\0b", (), {}),
    lambda: typing.TypedDict("T", {}, 3),
    lambda: typing.ForwardRef("a b"),
    lambda: typing.ForwardRef(""),
    lambda: typing.get_overloads(1),
]
for check in checks:
    try:
        print(check())
    except Exception as e:
        print(type(e).__name__, e)

print(re.compile("a+").scanner("baab", 1).match().span(), typing.ForwardRef("*Ts"),
      typing.get_overloads(len))
encoder = json.JSONEncoder()
chunks = encoder.iterencode({"a": [1, 2]})
print(type(chunks).__name__, "".join(chunks), encoder.iterencode(1, True))
lazy = encoder.iterencode(b"x")
try:
    next(lazy)
except TypeError as e:
    print(e)
