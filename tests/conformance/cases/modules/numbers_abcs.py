# numbers: the builtin and module number types are registered with the numeric ABCs as CPython
# registers them, user classes derive from them or register, and the abstract methods hold.
import abc
import numbers
from decimal import Decimal
from fractions import Fraction
from numbers import Complex, Integral, Number, Rational, Real

ABCS = (Number, Complex, Real, Rational, Integral)


class MyInt(int):
    pass


for v in (1, True, 1.5, 1j, Fraction(1, 2), Decimal("1.5"), MyInt(3), "1", None, [1], b"1"):
    print(repr(v), [isinstance(v, c) for c in ABCS])
for t in (int, bool, float, complex, Fraction, Decimal, MyInt, str, object, type):
    print(t.__name__, [issubclass(t, c) for c in ABCS])
print([[issubclass(a, b) for b in ABCS] for a in ABCS])
print(ABCS, type(Number).__name__, Number.__module__, Real.__qualname__, numbers.__name__)
print(sorted(numbers.__all__), Number.__hash__)
for c in ABCS:
    print(c.__name__, sorted(c.__abstractmethods__))
print(type(Rational.numerator).__name__, type(Complex.real).__name__)


class Meters(Real):
    def __init__(self, v):
        self.v = v

    def __float__(self):
        return float(self.v)


try:
    Meters(1)
except TypeError as e:
    print("TypeError", e)
print(issubclass(Meters, Complex), issubclass(Meters, Rational), isinstance(1.0, Meters))


class Counting(Integral):
    pass


for name in sorted(Integral.__abstractmethods__):
    setattr(Counting, name, lambda self, *args: 0)
abc.update_abstractmethods(Counting)
c = Counting()
print(isinstance(c, Number), isinstance(c, Rational), isinstance(c, Integral))


class Virtual:
    pass


class VirtualNumber:
    pass


print(Rational.register(Virtual) is Virtual, Number.register(VirtualNumber) is VirtualNumber)
print([isinstance(Virtual(), k) for k in ABCS], [issubclass(Virtual, k) for k in ABCS])
print([isinstance(VirtualNumber(), k) for k in ABCS])


class SubVirtual(Virtual):
    pass


print([issubclass(SubVirtual, k) for k in ABCS])


class Base(Real):
    pass


class Later:
    pass


Base.register(Later)
print(isinstance(Later(), Base), isinstance(Later(), Real), isinstance(Later(), Complex),
      isinstance(Later(), Number), isinstance(Later(), Rational))
print(Complex.__bool__(1j), Complex.__bool__(0j), Real.__complex__(2.5), Real.conjugate(2.5),
      Real.real.fget(2.5), Real.imag.fget(2.5), Rational.__float__(Fraction(1, 4)),
      Integral.__index__(7), Integral.numerator.fget(7), Integral.denominator.fget(7))
print(Real.__divmod__(7.5, 2), Real.__rdivmod__(2.0, 7.5), Integral.__float__(3),
      Integral.__pos__.__name__)
try:
    print(type(numbers.Number()).__name__)
except TypeError as e:
    print("TypeError", e)
try:
    Complex()
except TypeError as e:
    print("TypeError", e)
try:
    Number.register(1)
except TypeError as e:
    print("TypeError", e)
