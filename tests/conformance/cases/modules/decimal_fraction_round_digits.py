# round() of a Decimal or a Fraction with an ndigits that is not an int, as their __round__
# methods refuse it.
from fractions import Fraction as F
from decimal import Decimal as D
for f in [lambda: round(F(7,2), 1.5), lambda: round(F(7,2), 'x'), lambda: round(D('1.5'), 1.5), lambda: round(D('1.5'), 'x'), lambda: round(F(7, 2), None), lambda: round(D('2.5'), None), lambda: round(F(7,2), True)]:
    try: print(repr(f()))
    except Exception as e: print(type(e).__name__, e)
