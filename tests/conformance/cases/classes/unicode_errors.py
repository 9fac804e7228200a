# UnicodeEncodeError, UnicodeDecodeError and UnicodeTranslateError made by the program: their
# arguments are checked, kept as attributes and shown in CPython's text.
cases = [
    lambda: UnicodeDecodeError("x"),
    lambda: UnicodeDecodeError("utf-8", "str", 0, 1, "r"),
    lambda: UnicodeEncodeError("a", b"x", 0, 1, "r"),
    lambda: UnicodeDecodeError("utf-8", b"ab", 0, 2, "r"),
    lambda: UnicodeDecodeError("utf-8", bytearray(b"ab"), 5, 9, "r"),
    lambda: UnicodeEncodeError("ascii", "abc", 0, 3, "r"),
    lambda: UnicodeEncodeError("ascii", "\u20ac", 0, 1, "r"),
    lambda: UnicodeEncodeError("ascii", "a\U0001f600", 1, 2, "r"),
    lambda: UnicodeTranslateError("\xe9", 0, 1, "r"),
    lambda: UnicodeTranslateError("ab", 0, 2, "r"),
    lambda: UnicodeDecodeError("utf-8", b"ab", 1, 1, "r"),
    lambda: UnicodeDecodeError("utf-8", b"ab", 1.0, 1, "r"),
    lambda: UnicodeDecodeError("utf-8", b"\xff", 0, 1, 5),
    lambda: UnicodeDecodeError(1, b"", 0, 1, "r"),
    lambda: UnicodeError("x"),
]
for make in cases:
    try:
        e = make()
        print(repr(str(e)), e.args, getattr(e, "object", None), getattr(e, "start", None))
    except TypeError as error:
        print("TypeError", error)
e = UnicodeDecodeError("utf-8", b"\xff", 0, 1, "bad")
e.reason = "worse"
print(e)
try:
    b"a\xffb".decode()
except UnicodeDecodeError as caught:
    print(caught, caught.start, caught.end, caught.reason, caught.encoding, caught.object)


class Mine(UnicodeDecodeError):
    pass


print(Mine("utf-8", b"\xff", 0, 1, "m"))
