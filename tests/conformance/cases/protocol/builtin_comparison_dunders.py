# The comparison methods of builtin values called directly: each answers only the kinds its
# type compares with and is NotImplemented for the rest ("a".__eq__(1), [1].__eq__((1,))),
# a value without a comparison of its own answers only itself, and bytes and sets leave a
# bytearray or a dict view to reflect.
import collections
import datetime
import decimal
import fractions


class L(list):
    pass


VALUES = [True, 1, 2**70, 1.0, 1j, decimal.Decimal(1), fractions.Fraction(1), "a",
          b"a", bytearray(b"a"), [1], L([1]), (1,), {1: 1}, {1}, frozenset({1}), range(1), None,
          collections.OrderedDict({1: 1}), collections.Counter({1: 1}),
          collections.defaultdict(int, {1: 1}), collections.deque([1]), {1: 1}.keys(),
          {1: 1}.items(), {1: 1}.values(), datetime.date(2020, 1, 1), ..., NotImplemented]


def mark(value, method, other):
    try:
        r = getattr(value, method)(other)
    except Exception as e:
        return type(e).__name__[0]
    return "N" if r is NotImplemented else ("T" if r is True else ("F" if r is False else "?"))


for methods in (("__eq__", "__ne__"), ("__lt__", "__ge__")):
    for a in VALUES:
        print(type(a).__name__, " ".join("".join(mark(a, m, b) for m in methods) for b in VALUES))
