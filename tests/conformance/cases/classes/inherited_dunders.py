# The special methods of object and of the builtin exceptions, reached through super(), through
# an instance and through the class, when no user class along the MRO defines them.
import re


def masked(text):
    return re.sub(r"0x[0-9a-f]+", "0x?", text)


def attempt(label, f):
    try:
        print(label, f())
    except TypeError as e:
        print(label, "TypeError:", e)


class Point:
    def __init__(self, x):
        super().__init__()
        self.x = x

    def __str__(self):
        return "P:" + super().__str__()

    def __repr__(self):
        return "R" + masked(super().__repr__())

    def __eq__(self, other):
        return super().__eq__(other)

    def __hash__(self):
        return super().__hash__() * 0 + 7

    def __setattr__(self, name, value):
        super().__setattr__(name, value * 2)

    def __format__(self, spec):
        return "[" + super().__format__(spec) + "]"


p = Point(3)
print(p.x, str(p), repr(p), p == p, p == Point(1), p != p, hash(p), format(p, ""))
attempt("format", lambda: format(p, "x"))


class Plain:
    pass


a = Plain()
print(object.__eq__(a, a), object.__eq__(a, 1), object.__ne__(a, a), object.__ne__(a, 2))
print(masked(object.__repr__(a)), masked(object.__str__(a)), masked(Plain.__str__(a)))
print(object.__lt__(a, a), a.__ge__(1), a.__eq__(a), Plain.__eq__(a, 1))
print(object.__hash__(a) == hash(a), Plain.__hash__(a) == a.__hash__(), masked(a.__format__("")))
for label, f in [
    ("no self", lambda: object.__str__()),
    ("extra", lambda: object.__str__(a, 1)),
    ("missing", lambda: object.__eq__(a)),
    ("keyword", lambda: object.__eq__(a, other=1)),
    ("spec type", lambda: object.__format__(a, 1)),
    ("init", lambda: super(Plain, a).__init__(1)),
    ("class no self", lambda: Plain.__str__()),
]:
    attempt(label, f)


class Failure(Exception):
    def __init__(self, message, code):
        super().__init__(message)
        self.code = code

    def __str__(self):
        return f"{super().__str__()} (code {self.code})"

    def __repr__(self):
        return "Failure<" + super().__repr__() + ">"


e = Failure("bad", 3)
print(str(e), repr(e), e.args, Exception.__str__(e), Exception.__repr__(e), Failure.__str__(e))
print(Exception.__str__(Exception(1, 2)), repr(Exception.__repr__(ValueError())))


class Missing(KeyError):
    def __str__(self):
        return "Missing:" + super().__str__()


class Loud(Exception):
    def __str__(self):
        return super().__str__().upper()


print(str(Missing("a")), KeyError.__str__(KeyError("k")))
try:
    raise Loud("boom")
except Loud as caught:
    print(caught)


class Recorded(ValueError):
    def __init__(self, *args):
        super().__init__(*args)
        super().__setattr__("extra", 1)

    def __eq__(self, other):
        return super().__eq__(other)

    def __hash__(self):
        return super().__hash__()


r = Recorded("m")
print(r.extra, r == r, r == Recorded("m"), hash(r) == hash(r), str(r), repr(r))
Exception.__init__(r, "new", "args")
ValueError.__init__(r, 5)
Exception.__setattr__(r, "q", 1)
print(r.args, r.q, Exception.with_traceback(r, None) is r, e.__str__(), ValueError("v").__repr__())
for label, f in [
    ("no self", lambda: Exception.__str__()),
    ("not an exception", lambda: Exception.__str__(1)),
    ("extra", lambda: Exception.__str__(r, 1)),
    ("keywords", lambda: Exception.__init__(ValueError(), x=1)),
    ("note", lambda: Exception.add_note(ValueError(), 3)),
]:
    attempt(label, f)
