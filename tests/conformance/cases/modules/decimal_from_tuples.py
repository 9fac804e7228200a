# Decimal of a (sign, digits, exponent) tuple or list: finite values, infinities, NaN and
# the errors of each part.
from decimal import Decimal as D

for a in [(0, (1, 4), -2), [0, [1, 4], -2], (1, (0,), 'F'), (0, (), 'n'), (2, (1,), 0), (0, (10,), 0),
          (0, (1,), 1.5), (0, (1,), 'x'), (0, [1], 0), (0, (1,)), (0, 5, 0), (1, (), 0), (0, (0, 0, 1), 5), (True, (1,), 0), (0, ('1',), 0),
          (0, (-1,), 0), (0, (1,), 10**20), (0, (9,) * 40, -3), (1, (1, 2, 3), 999999999), (-1, (1,), 0), (0.0, (1,), 0)]:
    try:
        print(a, repr(D(a)))
    except Exception as e:
        print(a, type(e).__name__, e)
