# Explicit comparison dunders of numbers serve only the kinds below them in the tower; complex.__abs__.
from fractions import Fraction as F
from decimal import Decimal as D
print((1).__eq__(1.0), (1).__lt__(2.0), (True).__eq__(1), (1.0).__eq__(1), (1.0).__eq__(1j), (1.0).__eq__(F(1)), (1.0).__eq__(D(1)), (1j).__eq__(F(1)), (1j).__eq__(1.0), F(1).__eq__(D(1)), F(1).__eq__(1.0), F(1).__lt__(2.0), D(1).__eq__(1.0), D(1).__lt__(F(2)), D(1).__eq__(1j), (2**70).__eq__(1.0))
print(1 == 1.0, 1.0 == F(1), F(1) == D(1), D(1) == 1j, (1j).__abs__(), (3 + 4j).__abs__())
try:
    (1e308 + 1e308j).__abs__()
except OverflowError as e:
    print(e)
# pow's slots with a modulus, reflected, and declining other operands.
print((2).__pow__(3, 5), (3).__rpow__(2, 5), (3).__rpow__(2), (3).__rpow__(2.0), (3).__pow__(2.0))
print((3).__pow__(2.0, 5), (2).__pow__(-1, 5), (3).__rpow__(2, None), (True).__rpow__(2))
for call in [lambda: (3).__pow__(), lambda: (3).__rpow__(1, 2, 3), lambda: (2).__pow__(3, 0)]:
    try:
        call()
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)
