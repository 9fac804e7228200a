# round() of a Fraction with ndigits of every kind, by CPython's steps.
from fractions import Fraction as F
from decimal import Decimal
for x in [F(1234, 7), F(-5, 2), F(0)]:
    for nd in [1.5, 2.0, -1.0, 0.0, float('nan'), float('inf'), -float('inf'), '2', None, True, 2, -2, F(1, 2), F(-2), Decimal(1)]:
        try:
            print(x, repr(nd), repr(round(x, nd)))
        except Exception as e:
            print(x, repr(nd), type(e).__name__, e)
