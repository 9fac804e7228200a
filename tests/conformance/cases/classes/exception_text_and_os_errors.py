# The str forms of exceptions as each class defines them (BaseException's, KeyError's,
# OSError's), the OSError fields and the subclass an errno picks, and the MRO of classes with
# builtin exception bases.
class AppError(Exception):
    pass


class NotFound(AppError, LookupError):
    pass


class Both(ValueError, KeyError):
    pass


class Mine(KeyError):
    def __str__(self):
        return "mine " + BaseException.__str__(self) + " " + super().__str__()


for cls in [AppError, NotFound, Both, Mine]:
    print(cls.mro())
print(BaseException.__str__(KeyError("k")), Exception.__str__(KeyError("k")),
      LookupError.__str__(KeyError("k", 2)), KeyError.__str__(KeyError("k")), str(KeyError("k")))
print(Mine("q"), str(Both("b")), Exception.__str__(Both("b")))
print(OSError.__str__(FileNotFoundError(2, "x")), Exception.__str__(OSError(2, "x")))

for args in [(2, "x"), (2, "x", "f"), (2, "x", "f", None, "g"), (2, "x", None), (2, "x", None, None, "g"),
             (2, "x", "f", 5), ("a", "b"), (2.0, "b"), (True, "b"), (2, "b", 5), ("a",), (),
             (1, 2, 3, 4, 5, 6), (None, None), (2**70, "x")]:
    e = OSError(*args)
    print(type(e).__name__, repr(str(e)), repr(e), e.args, e.errno, e.strerror, e.filename,
          e.filename2)
for n in [1, 2, 3, 4, 10, 11, 13, 17, 20, 21, 32, 99, 103, 104, 108, 110, 111, 114, 115]:
    print(n, type(OSError(n, "s")).__name__, type(IOError(n, "s", "f")).__name__)
print(type(FileNotFoundError(13, "x")).__name__, type(EnvironmentError(2, "x")).__name__)
print(BlockingIOError(11, "b", 3), BlockingIOError(11, "b", 3).args)


class Custom(OSError):
    pass


class Gone(FileNotFoundError):
    def __init__(self, name):
        super().__init__(2, "gone", name)


print(type(Custom(2, "x")).__name__, Custom(2, "x", "f"), Custom("a").errno)
g = Gone("p")
print(g, g.args, g.errno, g.filename)
e = OSError(2, "x")
e.strerror = "y"
print(e)
e.filename = "q"
print(e)
e = OSError("a")
e.errno = 5
print(e, e.errno)
try:
    raise OSError(13, "Permission denied", "/etc/x")
except PermissionError as caught:
    print("caught", caught, caught.errno, caught.strerror, caught.filename)
for own_str in [lambda: OSError.__str__(ValueError("v")), lambda: KeyError.__str__(OSError(2, "x")),
                lambda: LookupError.__str__(ValueError("v")),
                lambda: FileNotFoundError.__str__(KeyError("k")),
                lambda: ExceptionGroup.__str__(ValueError("v")),
                lambda: OSError.__str__(PermissionError(13, "p"))]:
    try:
        print(repr(own_str()))
    except TypeError as error:
        print("TypeError", error)
