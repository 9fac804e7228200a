# A three-argument pow with a Fraction base fails in the Fraction's own __pow__, which takes no
# modulus; limit_denominator given a Decimal bound compares it as it compares a float one.
from decimal import Decimal, InvalidOperation
from fractions import Fraction


class Fr(Fraction):
    pass


cases = [
    lambda: pow(Fraction(7, 2), 2, 7),
    lambda: pow(Fraction(1), 2.0, 7),
    lambda: pow(Fraction(1), Fraction(2), Fraction(3)),
    lambda: pow(Fr(7, 2), 2, 7),
    lambda: pow(2, Fraction(2), 7),
    lambda: pow(2, 2, Fraction(7)),
    lambda: pow(2.0, Fraction(2), 7),
    lambda: Fraction(1, 3).limit_denominator(Decimal("2.5")),
    lambda: Fraction(1, 3).limit_denominator(Decimal("0.5")),
    lambda: Fraction(1, 3).limit_denominator(Decimal("5")),
    lambda: Fraction(1, 3).limit_denominator(Decimal("3")),
    lambda: Fraction(1, 3).limit_denominator(Decimal("inf")),
    lambda: Fraction(1, 3).limit_denominator(Decimal("-inf")),
    lambda: Fraction(1, 3).limit_denominator(Decimal("nan")),
    lambda: Fraction(1, 3).limit_denominator(2.5),
]
for case in cases:
    try:
        print(repr(case()))
    except (TypeError, ValueError, InvalidOperation) as e:
        print(type(e).__name__, e)
