# Decimals with exponents far beyond any coefficient compare by their adjusted exponents, against
# ints, floats, Fractions, complex numbers and each other, without building 10**exponent.
from decimal import Decimal
from fractions import Fraction
import statistics

big, small, neg = Decimal('1E99999999999'), Decimal('1E-99999999999'), Decimal('-7E99999999999')
others = [1, -1, 0, 1.5, float('inf'), float('-inf'), Fraction(1, 3), Fraction(-10**30, 7), 2**200, Decimal('1E999999999'), 1j]
for d in [big, small, neg]:
    print([(d == x, d != x) for x in others])
    print([(d < x, d <= x, d > x, d >= x) for x in others if not isinstance(x, complex)])
print(sorted([big, 1, neg, small, 0.5]), max(big, 3), min(neg, -10**300), big in [1, 2], big in {1, 2})
print(statistics.median([big, 1, neg]), statistics.median_low([big, small]), hash(big) == hash(Decimal('10E99999999998')))
print(Decimal('1E999999999') < 1, Decimal('12E99999999998') > Decimal('1.1E99999999999'))
