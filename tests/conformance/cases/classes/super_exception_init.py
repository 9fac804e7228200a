# super().__init__(...) and super(C, self).__init__(...) in exception classes reaching
# BaseException.__init__: the arguments become args, keywords are refused, OSError's fields are
# filled, and a base gaining an __init__ later is called from then on.


class Failure(Exception):
    def __init__(self, field, message, **kw):
        super().__init__(f"{field}: {message}", **kw)
        self.field = field


class Missing(Failure):
    pass


class Pair(Exception):
    def __init__(self, *args):
        super(Pair, self).__init__(*args)


class Bare(ValueError):
    def __init__(self):
        super().__init__()


class Disk(OSError):
    def __init__(self, *args):
        super().__init__(*args)


class Grouped(ExceptionGroup):
    def __init__(self, message, errors):
        super().__init__(message, errors)


for make in [
    lambda: Failure("age", "required"),
    lambda: Missing("name", "empty"),
    lambda: Pair(1, 2),
    lambda: Pair(),
    lambda: Bare(),
    lambda: Disk(2, "gone", "f.txt"),
    lambda: Disk("plain"),
    lambda: Failure("age", "x", code=1),
    lambda: Grouped("two", [ValueError(1), KeyError(2)]),
]:
    try:
        e = make()
        print(type(e).__name__, repr(e), str(e), e.args, getattr(e, "field", None),
              getattr(e, "errno", None), getattr(e, "filename", None))
        raise e
    except Missing as caught:
        print("missing", caught.field)
    except (Failure, Pair, Bare, OSError) as caught:
        print("caught", type(caught).__name__, caught.args)
    except ExceptionGroup as caught:
        print("group", caught.message, len(caught.exceptions))
    except TypeError as error:
        print("TypeError", error)


class Later(Exception):
    pass


class Uses(Later):
    def __init__(self, n):
        super().__init__(n, n)


print(Uses(1).args)
Later.__init__ = lambda self, *a: setattr(self, "seen", a)
u = Uses(2)
print(u.args, u.seen)

