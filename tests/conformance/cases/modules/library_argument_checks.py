# Library functions check their arguments in CPython's order, with its messages.
import array
import base64
import datetime
import hashlib
import io
import json
import operator
import random
import re
import statistics
import typing


class Bag:
    pass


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
    lambda: random.sample({1, 2}, 1),
    lambda: random.sample(iter([1]), 1),
    lambda: random.randint(1, "b"),
    lambda: statistics.covariance(iter([1, 2]), [1, 2]),
    lambda: operator.delitem("ab", 0),
    lambda: operator.delitem("ab", "x"),
    lambda: operator.delitem(Bag(), 0),
    lambda: operator.delitem(Bag(), "x"),
    lambda: datetime.date(2024, 1, 2).strftime("%Y\0%m"),
    lambda: datetime.time(1).isoformat("auto\0"),
    lambda: datetime.timedelta("a", "b"),
    lambda: datetime.datetime.fromtimestamp("x", 1),
    lambda: hashlib.new("md5\0"),
    lambda: hashlib.new("nope", "text"),
    lambda: hashlib.new("md5", usedforsecurity=False, bogus=1),
    lambda: hashlib.new(name="sha1", data=b"a").hexdigest(),
    lambda: base64.b16decode("ab", casefold=1),
    lambda: base64.b64decode("ab", "-"),
    lambda: base64.b64decode("ab", bytearray(b"-")),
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

for make in [lambda: json.JSONDecodeError("bad", doc="xyz", pos=2),
             lambda: re.error("m", pattern="ab", pos=1), lambda: json.JSONDecodeError("bad", "xyz"),
             lambda: re.error(msg="m", bogus=1)]:
    try:
        e = make()
        print(type(e).__name__, e, e.args, e.pos)
    except TypeError as e:
        print(e)
print(json.JSONEncoder.__module__)
