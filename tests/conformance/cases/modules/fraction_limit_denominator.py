# limit_denominator with every kind of bound, NaN and the infinities included.
from fractions import Fraction

for bound in [float('nan'), float('inf'), float('-inf'), 0, 0.5, 1.5, 2.0, True, 1, 7, 10**30, -1, 'x', None]:
    try:
        print(repr(bound), Fraction(3, 7).limit_denominator(bound), Fraction(-355, 113).limit_denominator(bound))
    except Exception as e:
        print(repr(bound), type(e).__name__, e)
