# covariance, correlation and linear_regression of two samples: floats from exact inputs too,
# the proportional form, and the errors for unequal lengths, short samples and constant inputs.
import statistics as st
from fractions import Fraction as F
from decimal import Decimal as D

pairs = [
    ([1, 2, 3], [1, 2, 4]),
    ([1.5, 2.5, 9.0, -1.0], [2, 4, 7, 1]),
    ([F(1, 3), F(2, 3), F(5, 3)], [1, 0, 2]),
    ([D("1.5"), D("2.25"), D("3")], [3, 2, 1]),
    ([1, 1, 1], [1, 2, 3]),
    ([1, 2, 3], [5, 5, 5]),
    ([1], [2]),
    ([1, 2], [1]),
    ([1, 2, 3], [1, float("inf"), 3]),
    (range(10), [x * x for x in range(10)]),
    ([1, 2, 'x'], [1, 2, 3]),
]
for x, y in pairs:
    for f in (st.covariance, st.correlation, st.linear_regression):
        try:
            print(f.__name__, repr(f(x, y)))
        except Exception as e:
            print(f.__name__, type(e).__name__, e)
    try:
        print("proportional", st.linear_regression(x, y, proportional=True))
    except Exception as e:
        print("proportional", type(e).__name__, e)
r = st.linear_regression([1, 2, 3], [2, 4, 7])
print(r.slope, r.intercept, r[0], tuple(r), type(r).__name__)
