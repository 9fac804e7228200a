# Binary, reflected, in-place and unary dunders of user classes.
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


class V:
    def __init__(self, x):
        self.x = x

    def __repr__(self):
        return f"V({self.x!r})"


OPS = [
    ("add", lambda a, b: a + b), ("sub", lambda a, b: a - b), ("mul", lambda a, b: a * b),
    ("matmul", lambda a, b: a @ b), ("truediv", lambda a, b: a / b),
    ("floordiv", lambda a, b: a // b), ("mod", lambda a, b: a % b),
    ("pow", lambda a, b: a ** b), ("lshift", lambda a, b: a << b),
    ("rshift", lambda a, b: a >> b), ("and", lambda a, b: a & b),
    ("or", lambda a, b: a | b), ("xor", lambda a, b: a ^ b),
]


def forward(name):
    return lambda self, other: ("fwd", name, self.x, other)


def reflected(name):
    return lambda self, other: ("ref", name, self.x, other)


def both(name):
    class Both(V):
        pass

    setattr(Both, f"__{name}__", forward(name))
    setattr(Both, f"__r{name}__", reflected(name))
    return Both


for name, op in OPS:
    Both = both(name)
    show(lambda: op(Both(1), 2))
    show(lambda: op(2, Both(1)))
    show(lambda: op(Both(1), Both(2)))
    show(lambda: op(V(1), 2))


# NotImplemented hands over to the other operand; both declining is the TypeError.
class Declines(V):
    def __add__(self, other):
        return NotImplemented

    def __radd__(self, other):
        return NotImplemented


class Takes(V):
    def __radd__(self, other):
        return ("Takes.radd", other)


show(lambda: Declines(1) + Takes(2))
show(lambda: Declines(1) + Declines(2))
show(lambda: Declines(1) + 1)
show(lambda: 1 + Declines(1))


# Only __radd__ on one class: two of its instances do not reflect.
class OnlyRadd(V):
    def __radd__(self, other):
        return "radd"


show(lambda: OnlyRadd(1) + OnlyRadd(2))
show(lambda: 5 + OnlyRadd(2))


# A subclass overriding the reflected method goes first; one inheriting it does not.
class Base(V):
    def __add__(self, other):
        return "Base.add"

    def __radd__(self, other):
        return "Base.radd"


class Override(Base):
    def __radd__(self, other):
        return "Override.radd"


class Inherit(Base):
    pass


show(lambda: Base(1) + Override(2))
show(lambda: Base(1) + Inherit(2))
show(lambda: Override(1) + Base(2))


# Dunders bound by assignment in the class body.
class Alias(V):
    def __add__(self, other):
        return V(self.x + (other.x if isinstance(other, V) else other))

    __radd__ = __add__
    __iadd__ = __add__


show(lambda: 10 + Alias(1))
show(lambda: sum([Alias(1), Alias(2)], 0))


# In-place: __iadd__ first, else the binary form; the result rebinds the name.
class Inplace(V):
    def __iadd__(self, other):
        self.x += other
        return self

    def __add__(self, other):
        return "binary"


a = Inplace(1)
b = a
a += 5
print(a is b, b)


class NoInplace(V):
    def __add__(self, other):
        return V(self.x + other)


a = NoInplace(1)
b = a
a += 5
print(a is b, a, b)


class InplaceDeclines(V):
    def __iadd__(self, other):
        return NotImplemented

    def __add__(self, other):
        return "fell back to __add__"


a = InplaceDeclines(1)
a += 1
print(a)


def augmented(x, y, op):
    try:
        if op == "+":
            x += y
        elif op == "-":
            x -= y
        elif op == "*":
            x *= y
        elif op == "|":
            x |= y
        elif op == "@":
            x @= y
        elif op == "**":
            x **= y
        print(repr(x))
    except TypeError as e:
        print("TypeError", e)


augmented(1, "a", "+")
augmented("a", 1, "+")
augmented([1], 2, "*")
augmented([1], "a", "*")
augmented(V(1), 1, "-")
augmented({1}, [2], "|")
augmented(1, 2, "@")
augmented(V(1), V(2), "**")


# Unary dunders return whatever they return.
class U(V):
    def __neg__(self):
        return ("neg", self.x)

    def __pos__(self):
        return NotImplemented

    def __invert__(self):
        return ~self.x


show(lambda: (-U(3), +U(3), ~U(3)))
show(lambda: -V(1))
show(lambda: +V(1))
show(lambda: ~V(1))
show(lambda: not U(0))


# Errors inside a dunder reach the caller unchanged.
class Raises(V):
    def __mul__(self, other):
        raise ValueError("inside __mul__")


show(lambda: Raises(1) * 2)


# Sequences repeat by an instance's __index__; printf formatting wins over __rmod__.
class Two:
    def __index__(self):
        return 2

    def __rmod__(self, other):
        return "rmod"

    def __repr__(self):
        return "Two()"


show(lambda: [0] * Two())
show(lambda: Two() * "ab")
show(lambda: "%r" % Two())
show(lambda: "%d" % Two())
show(lambda: 5 % Two())
