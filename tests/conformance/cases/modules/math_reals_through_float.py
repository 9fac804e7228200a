# The math functions read a Fraction or a Decimal through its __float__: a Fraction past the
# float range overflows in its division, a signalling NaN refuses to convert, and a Decimal
# past the range reads as an infinity.
import math
from decimal import Decimal
from fractions import Fraction


class Fr(Fraction):
    pass


cases = [
    lambda: math.log(Fraction(10**400, 3)),
    lambda: math.log10(Fraction(10**400)),
    lambda: math.sqrt(Fraction(1, 10**400)),
    lambda: math.exp(Fraction(-10**400, 7)),
    lambda: math.isinf(Fraction(10**400)),
    lambda: math.sin(Fr(10**400, 3)),
    lambda: math.sin(Fr(1, 2)),
    lambda: math.ldexp(Fraction(10**400, 3), 1),
    lambda: math.fsum([Fraction(10**400)]),
    lambda: math.hypot(Fraction(10**400)),
    lambda: math.dist([Fraction(10**400)], [0]),
    lambda: math.isnan(Decimal("snan")),
    lambda: math.isnan(Decimal("-snan")),
    lambda: math.isnan(Decimal("nan")),
    lambda: math.copysign(1, Decimal("-snan")),
    lambda: math.fmod(Decimal("snan"), 1),
    lambda: math.isinf(Decimal("1e400")),
    lambda: math.isfinite(Decimal("-1e400")),
    lambda: math.sqrt(Decimal("2.25")),
]
for case in cases:
    try:
        print(repr(case()))
    except (ValueError, OverflowError) as e:
        print(type(e).__name__, e)
