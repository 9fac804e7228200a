# Builtins called with one to three plain arguments: builtin values against builtin types, two
# numbers to min/max (ties, NaN, signed zeros, mixed kinds), and the argument errors.
values = [0, 1, True, False, 2.5, float("nan"), "s", "", [1], (), {}, {1}, frozenset(), None,
          b"x", 1j, range(2)]
types = [int, bool, float, str, list, tuple, dict, set, frozenset, object, bytes, complex,
         type, range]
for v in values:
    print(repr(v), [isinstance(v, t) for t in types], isinstance(v, (str, int)))

class Sub(int):
    pass

class Meta(type):
    def __instancecheck__(cls, obj):
        return obj == 5

class Five(metaclass=Meta):
    pass

print(isinstance(Sub(3), int), isinstance(Sub(3), Sub), isinstance(3, Sub), isinstance(5, Five),
      isinstance(6, Five))

nan = float("nan")
pairs = [(1, 2), (2, 1), (3, 3), (True, 1), (1, True), (0.0, -0.0), (-0.0, 0.0), (1.5, 1),
         (1, 1.0), (nan, 1.0), (1.0, nan), (2**70, 3), ("b", "a"), ((1, 2), (1, 3))]
for a, b in pairs:
    lo, hi = min(a, b), max(a, b)
    print(repr(lo), repr(hi), lo is a, hi is a)
print(min(3, 1, 2), max(3, 1, 2), min(1, 2, key=lambda x: -x), max([4, 9, 2]))

for call in [lambda: min(1, 2, default=0), lambda: max(), lambda: isinstance(1),
             lambda: isinstance(1, 2), lambda: isinstance(1, int, 3), lambda: len([], []),
             lambda: abs(1, 2), lambda: divmod(1), lambda: divmod(7, 0), lambda: pow(2, 3, 0),
             lambda: min(1, "a"), lambda: round(1.5, 1, 1)]:
    try:
        print(call())
    except (TypeError, ValueError, ZeroDivisionError) as e:
        print(type(e).__name__, e)
print(divmod(7, 2), pow(2, 10, 7), round(2.675, 2), getattr(1, "real"), hasattr([], "x"))
