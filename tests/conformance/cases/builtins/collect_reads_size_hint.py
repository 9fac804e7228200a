# list(), tuple(), sorted() and list.extend() of a user iterable read its __len__ (then, when that is missing
# or raises TypeError, its __length_hint__) once its iterator is made, as CPython sizes the
# result: any other error, or a figure no size can be, is raised.
calls = []


class Sized:
    def __init__(self, length, hint=None):
        self.length = length
        self.hint = hint

    def __iter__(self):
        calls.append("iter")
        return iter([2, 1])

    def __len__(self):
        calls.append("len")
        if isinstance(self.length, Exception):
            raise self.length
        return self.length


class Hinted(Sized):
    def __length_hint__(self):
        calls.append("hint")
        if isinstance(self.hint, Exception):
            raise self.hint
        return self.hint


class OnlyHint:
    def __init__(self, hint):
        self.hint = hint

    def __iter__(self):
        calls.append("iter")
        return iter("ab")

    def __length_hint__(self):
        calls.append("hint")
        return self.hint


def extend(items):
    out = [0]
    out.extend(items)
    return out


cases = [
    ("len", lambda: Sized(2)),
    ("len wrong", lambda: Sized(7)),
    ("len negative", lambda: Sized(-1)),
    ("len not int", lambda: Sized("x")),
    ("len TypeError", lambda: Sized(TypeError("t"))),
    ("len ValueError", lambda: Sized(ValueError("v"))),
    ("hint after TypeError", lambda: Hinted(TypeError(), 5)),
    ("hint negative", lambda: Hinted(TypeError(), -2)),
    ("hint not int", lambda: Hinted(TypeError(), "s")),
    ("hint NotImplemented", lambda: Hinted(TypeError(), NotImplemented)),
    ("hint KeyError", lambda: Hinted(TypeError(), KeyError("k"))),
    ("len before hint", lambda: Hinted(3, KeyError("never"))),
    ("only hint", lambda: OnlyHint(1)),
    ("only hint negative", lambda: OnlyHint(-1)),
]
for label, make in cases:
    for consumer in (list, tuple, sorted, extend):
        calls.clear()
        try:
            got = consumer(make())
        except Exception as e:
            got = f"{type(e).__name__}: {e}"
        print(label, consumer.__name__, repr(got), calls)
