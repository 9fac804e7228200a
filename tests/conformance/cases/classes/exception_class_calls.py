# Calling exception classes of a program: the exception made with the arguments as given, an
# __init__ of a class along the MRO run on it, keywords refused as BaseException refuses
# them, and __new__ or __init__ added to or removed from a class after it was called.
class AppError(Exception):
    pass


class NotFound(AppError):
    pass


class Keyed(AppError):
    def __init__(self, key, note="none"):
        super().__init__(key)
        self.key = key
        self.note = note


class Child(Keyed):
    pass


for e in (AppError(), NotFound("missing", 3), Keyed("k"), Child("c", note="n")):
    print(type(e).__name__, e.args, str(e), repr(e), getattr(e, "key", None),
          getattr(e, "note", None), isinstance(e, AppError))
for call in (lambda: NotFound("x", code=1), lambda: Keyed(), lambda: Child("a", "b", "c")):
    try:
        call()
    except TypeError as e:
        print("TypeError:", e)

for i in range(3):
    e = NotFound("missing", i)
    print(e.args, len(e.args), e.__cause__, e.__context__, e.__traceback__ is None)

NotFound.__init__ = lambda self, *args: setattr(self, "seen", args)
e = NotFound(1, 2)
print(e.args, e.seen)
del NotFound.__init__
e = NotFound(1, 2)
print(e.args, hasattr(e, "seen"))


def new(cls, *args):
    made = Exception.__new__(cls, "made", *args)
    made.extra = len(args)
    return made


AppError.__new__ = new
e = NotFound(1, 2)
print(e.args, e.extra, type(e).__name__)
del AppError.__new__
e = NotFound(1, 2)
print(e.args, hasattr(e, "extra"))


class Missing(OSError):
    pass


class Decoding(UnicodeDecodeError):
    pass


class Grouped(ExceptionGroup):
    pass


class Syntax(SyntaxError):
    pass


class Lookup(KeyError):
    pass


m = Missing(2, "No such file", "x.txt")
print(m.errno, m.strerror, m.filename, str(m), type(Missing(1)).__name__)
d = Decoding("utf-8", b"\xff", 0, 1, "invalid start byte")
print(d.encoding, d.start, d.end, str(d))
g = Grouped("two", [ValueError(1), TypeError(2)])
print(type(g).__name__, g.message, [type(x).__name__ for x in g.exceptions])
s = Syntax("bad", ("f.py", 1, 2, "x y"))
print(s.msg, s.filename, s.lineno, s.offset, s.text)
print(str(Lookup("k")), repr(Lookup("k", 1)), Lookup().args)
for make in (lambda: Grouped("one"), lambda: Missing(errno=1), lambda: Syntax("x", 1)):
    try:
        make()
    except TypeError as e:
        print("TypeError:", e)


class Meta(type):
    def __call__(cls, *args):
        print("meta call", cls.__name__, args)
        return super().__call__(*args)


class Watched(Exception, metaclass=Meta):
    pass


print(Watched("a", 1).args)
try:
    raise NotFound("gone")
except AppError as e:
    print("caught", type(e).__name__, e.args)


class Opened(OSError):
    def __new__(cls, *args):
        return OSError.__new__(cls, *args)


class Tagged(ValueError):
    def __new__(cls, *args, **kwargs):
        return super().__new__(cls, "tag")


o, t = Opened(2, "gone"), Tagged(1, 2)
print(o.args, o.errno, o.strerror, t.args, str(t))
