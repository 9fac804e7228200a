# The arithmetic methods of builtin values called directly: a number answers only numbers
# (NotImplemented otherwise, so 3 .__mul__("a") leaves the repetition to the str), a timedelta
# adds only timedeltas, and a sequence's + and * fail at once on what they cannot concatenate
# or repeat by, as CPython's sequence methods do.
import collections
import datetime
import decimal
import fractions

VALUES = [True, 3, 1.5, 1j, decimal.Decimal(2), fractions.Fraction(1, 2), "a", b"a",
          bytearray(b"a"), [1], (1,), {1: 1}, {1}, frozenset({2}), None, collections.deque([1]),
          datetime.timedelta(1), datetime.date(2020, 1, 1)]


def mark(value, method, other):
    try:
        r = getattr(value, method)(other)
    except AttributeError:
        return "-"
    except TypeError as e:
        return "T"
    return "N" if r is NotImplemented else "v"


for method in ("__add__", "__radd__", "__sub__", "__mul__", "__rmul__", "__mod__", "__or__",
               "__and__", "__truediv__", "__floordiv__"):
    for a in VALUES:
        print(method, type(a).__name__, "".join(mark(a, method, b) for b in VALUES))
for attempt in (lambda: "a".__add__(1), lambda: (1,).__add__([1]), lambda: bytearray(b"a").__add__(1),
                lambda: [1].__add__(None), lambda: [1].__mul__(1.5), lambda: "a".__rmul__("b")):
    try:
        attempt()
    except TypeError as e:
        print(e)
print("a".__mul__(True), [0].__rmul__(2), (3).__mul__("a"), "ab".__add__("c"))
print((2+1j).__complex__(), complex(1j), (1.5).__float__(), (True).__int__())
