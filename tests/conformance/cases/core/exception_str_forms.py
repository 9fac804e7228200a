# str() of exceptions: BaseException's form through the base class, KeyError's quotes, and
# OSError's "[Errno n] text: 'file'" with the errno picking the subclass.
class K(KeyError):
    def __str__(self):
        return "K:" + super().__str__()


class E(OSError):
    pass


cases = [
    lambda: BaseException.__str__(KeyError("k")),
    lambda: Exception.__str__(KeyError("k")),
    lambda: LookupError.__str__(KeyError("k")),
    lambda: KeyError.__str__(KeyError("k")),
    lambda: str(K("a")),
    lambda: str(OSError(2, "x")),
    lambda: str(OSError(2, "x", "f")),
    lambda: str(OSError(2, "x", "f", 5, "g")),
    lambda: str(OSError(2, "x", None, 5, "g")),
    lambda: str(OSError(None, None)),
    lambda: str(OSError("a")),
    lambda: str(OSError(1, 2, 3, 4, 5, 6)),
    lambda: repr(OSError(2, "x")),
    lambda: [type(OSError(n, "x")).__name__ for n in (1, 2, 3, 4, 10, 11, 13, 17, 20, 21, 32, 99, 103, 104, 110, 111)],
    lambda: type(OSError("a", "b")).__name__,
    lambda: type(E(2, "x")).__name__,
    lambda: (E(2, "x").errno, E(2, "x").strerror, str(E(2, "x", "f"))),
    lambda: (OSError(2, "x", "f").filename, OSError(2, "x", "f", 0, "g").filename2),
    lambda: (OSError("a").errno, OSError("a").strerror, OSError("a").filename),
    lambda: str(FileNotFoundError(2, "nf", "p")),
    lambda: OSError.__str__(OSError(2, "x")),
]
for case in cases:
    try:
        print(repr(case()))
    except Exception as e:
        print(type(e).__name__, e)

try:
    raise OSError(2, "No such file", "a.txt")
except FileNotFoundError as e:
    print("caught", e, e.filename, e.errno)


class Mixed(ValueError, OSError):
    pass


class OsFirst(OSError, ValueError):
    pass


for cls in (Mixed, OsFirst):
    e = cls(2, "x", "f")
    print(cls.__name__, str(e), e.errno, e.filename)
