# Operators and builtins find a class's special methods again after the class, a base or the
# MRO changes: methods assigned, replaced and deleted after the operators have used the class.


class Base:
    pass


class V(Base):
    def __init__(self, x):
        self.x = x

    def __add__(self, other):
        return ("V.add", self.x, other.x)

    def __repr__(self):
        return f"V({self.x})"


class W(V):
    pass


def operators(a, b):
    rows = []
    for f in (lambda: a + b, lambda: b + a, lambda: a - b, lambda: -a, lambda: a < b,
              lambda: a == b, lambda: len(a), lambda: bool(a), lambda: a[1], lambda: 3 in a,
              lambda: repr(a), lambda: str(a), lambda: hash(a) == hash(a), lambda: list(a),
              lambda: a * 2, lambda: 2 * a, lambda: "true" if a else "false",
              lambda: not b):
        try:
            rows.append(f())
        except Exception as e:
            rows.append(f"{type(e).__name__}: {e}")
    return rows


def main():
    a, b, w = V(1), V(2), W(3)
    print(operators(a, b))
    print(operators(a, w))
    # Methods of the class itself, replaced and added after use.
    V.__add__ = lambda self, other: ("new add", self.x)
    V.__sub__ = lambda self, other: ("sub", self.x - other.x)
    V.__neg__ = lambda self: ("neg", self.x)
    V.__len__ = lambda self: 7
    V.__getitem__ = lambda self, i: ("item", [0, 1][i])
    print(operators(a, b))
    # Added on a base after use: every subclass sees it.
    Base.__lt__ = lambda self, other: ("Base.lt", self.x, other.x)
    Base.__bool__ = lambda self: False
    Base.__contains__ = lambda self, v: v == 3
    Base.__str__ = lambda self: "Base.str"
    Base.__iter__ = lambda self: iter([self.x, "it"])
    Base.__mul__ = lambda self, n: ("mul", n)
    print(operators(a, w))
    # A subclass overriding a reflected method later goes first.
    W.__radd__ = lambda self, other: ("W.radd", self.x)
    print(a + w, w + a)
    del W.__radd__
    print(a + w)
    # Deleted: the base's method or the builtin behaviour again.
    del V.__add__, V.__len__, V.__repr__
    V.__bool__ = None
    print(operators(a, b)[:8])
    del V.__bool__
    print(bool(a), str(a) == "Base.str")
    del Base.__bool__, Base.__str__
    print(bool(a), repr(a).startswith("<__main__.V object"))
    # Hashing: disabled by __hash__ = None, given back by a __hash__.
    h = {a: 1}
    V.__hash__ = None
    try:
        hash(a)
    except TypeError as e:
        print("TypeError:", e)
    V.__hash__ = lambda self: 42
    V.__eq__ = lambda self, other: isinstance(other, V) and self.x == other.x
    print(hash(a), hash(w), V(1) in {a: 0}, {V(1), V(1), V(2)} == {a, b}, len(h))
    W.__hash__ = None
    try:
        print(hash(w))
    except TypeError as e:
        print("TypeError:", e)


main()
