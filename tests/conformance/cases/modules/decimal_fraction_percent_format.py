# %-formatting with a Decimal, Fraction or complex argument formats it (it is no arithmetic).
from decimal import Decimal as D
from fractions import Fraction as F
for fmt, arg in [('%s', D('1.50')), ('%r', D(1)), ('%s', F(1, 2)), ('%s', 1j), ('%d', D('3.7')), ('%f', D('2.5')), ('%.2f', F(1, 3)), ('%x', D(255)), ('%e', F(1, 8)), ('%s %s', (D(1), F(1, 3))), (b'%s', D(1))]:
    try:
        print(repr(fmt % arg))
    except Exception as e:
        print(type(e).__name__, e)
