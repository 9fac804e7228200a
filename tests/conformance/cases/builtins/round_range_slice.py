# round of every numeric kind; range and slice arithmetic; isinstance and issubclass with
# tuples of classes.
from decimal import Decimal
from fractions import Fraction

for v in [2.5, -2.5, 3, True, 2**70 + 1, Fraction(5, 2), Fraction(-7, 3), Decimal('2.675'), Decimal('-0.5')]:
    print(repr(v), repr(round(v)), repr(round(v, 1)), repr(round(v, -1)), type(round(v)).__name__)
print(round(1e16, -20), round(-0.0), round(-0.0, 1), round(0.125, 2), round(123.456, -1))

r = range(3, 40, 7)
print(list(r), len(r), r[0], r[-1], r[1:3], r[::-1], r[::2], 10 in r, 11 in r, r.index(17), r.count(24))
print(range(10)[slice(-3, None)], range(0, -10, -3)[1:], len(range(5, 5)), list(range(5, 0, -2)), range(3) == range(0, 3))
print(range(0) == range(5, 5), list(range(-5, 5, 4)), range(1, 10, 3)[-2], bool(range(0)), hash(range(3)) == hash(range(0, 3)))
xs = list(range(10))
for s in [slice(2, 8, 3), slice(None, None, -2), slice(-3, None), slice(100, -100, -1), slice(1, 1), slice(-100, 3)]:
    print(s, xs[s], s.indices(10), 'abcdefghij'[s], tuple(xs)[s])
del xs[1:8:2]
print(xs)
xs[1:3] = 'ab'
print(xs, slice(1, 2) == slice(1, 2), slice(1, 2, None).step)


class A:
    pass


class B(A):
    pass


print(isinstance(B(), (int, A)), isinstance(1, (str, (int, float))), isinstance(1, ()), isinstance(True, (int,)))
print(issubclass(B, (int, A)), issubclass(bool, (str, (int,))), issubclass(A, (B,)), issubclass(KeyError, (ValueError, LookupError)))
for thunk in [lambda: isinstance(1, (int, 'str')), lambda: issubclass(B, (A, 1)), lambda: issubclass(1, (A,)),
              lambda: range(1, 2, 0), lambda: r[10], lambda: r.index(4), lambda: slice(1, 2, 0).indices(5), lambda: xs[::0]]:
    try:
        print(thunk())
    except Exception as e:
        print(type(e).__name__, e)
