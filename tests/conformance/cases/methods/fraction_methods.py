# Fraction methods: limit_denominator with its bounds, the integer ratio and the rounding dunders.
import math
from fractions import Fraction as F


def show(f, *args):
    try:
        print(repr(f(*args)))
    except Exception as e:
        print(type(e).__name__, e)


x = F(314159, 100000)
print(x.limit_denominator(10), x.limit_denominator(100), x.limit_denominator(1000), x.limit_denominator())
print(F(-1, 3).limit_denominator(2), F(1, 3).limit_denominator(2), F(7, 3).limit_denominator(3))
print(F(-7, 3).limit_denominator(max_denominator=2), F(-7, 3).limit_denominator(True))
show(F(5, 2).limit_denominator, 0)
show(F(-7, 3).limit_denominator, 1.5)
show(F(1, 2).limit_denominator, 2.5)
show(F(-7, 3).limit_denominator, "a")
show(F(-7, 3).limit_denominator, 1, 2)
print(F(-7, 3).as_integer_ratio(), math.floor(F(-7, 3)), math.ceil(F(-7, 3)), math.trunc(F(-7, 3)))
print(round(F(-7, 3)), round(F(5, 2)), round(F(7, 2)), round(F(-7, 3), 1), abs(F(-7, 3)), F(-7, 3).__float__())
show(F(-7, 3).as_integer_ratio, 1)
print(F(3, 4).numerator, F(-3, 4).denominator, F(3, 4).real, F(3, 4).imag)
from decimal import Decimal
print(repr(Decimal("1.5").real), repr(Decimal("1.5").imag))
