# Explicit comparison dunders of numbers serve only the kinds below them in the tower; complex.__abs__.
from fractions import Fraction as F
from decimal import Decimal as D
print((1).__eq__(1.0), (1).__lt__(2.0), (True).__eq__(1), (1.0).__eq__(1), (1.0).__eq__(1j), (1.0).__eq__(F(1)), (1.0).__eq__(D(1)), (1j).__eq__(F(1)), (1j).__eq__(1.0), F(1).__eq__(D(1)), F(1).__eq__(1.0), F(1).__lt__(2.0), D(1).__eq__(1.0), D(1).__lt__(F(2)), D(1).__eq__(1j), (2**70).__eq__(1.0))
print(1 == 1.0, 1.0 == F(1), F(1) == D(1), D(1) == 1j, (1j).__abs__(), (3 + 4j).__abs__())
try:
    (1e308 + 1e308j).__abs__()
except OverflowError as e:
    print(e)
