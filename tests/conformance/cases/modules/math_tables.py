# The functions of one and two reals against tables of ordinary, signed-zero, infinite, NaN,
# huge and tiny arguments: values to the last bit, and CPython's errors.
import math
from fractions import Fraction
from decimal import Decimal
inf = float('inf'); nan = float('nan')
vals = [0.0, -0.0, 0.5, -0.5, 1, -1, 2, -2.5, 3.7, 10, -10, 100, 710, -710, 1e-300, 5e-324, 1e308, -1e308, inf, -inf, nan, True, 10**400, Fraction(1, 3), Decimal('2.5'), 0.9999999999, 171, 171.7, -171.5, 1e-21, -3, 1e20, 2**60 + 1]
one = ['sqrt', 'exp', 'exp2', 'cbrt', 'expm1', 'log', 'log1p', 'log2', 'log10', 'sin', 'cos', 'tan', 'asin', 'acos', 'atan', 'sinh', 'cosh', 'tanh', 'asinh', 'acosh', 'atanh', 'fabs', 'floor', 'ceil', 'trunc', 'erf', 'erfc', 'gamma', 'lgamma', 'ulp', 'modf', 'frexp', 'degrees', 'radians', 'isnan', 'isinf', 'isfinite']
def show(f):
    try:
        r = f()
    except Exception as e:
        return f'{type(e).__name__}: {e}'
    return repr(r)
for name in one:
    f = getattr(math, name)
    print(name, ' '.join(show(lambda: f(v)) for v in vals))
two = ['pow', 'atan2', 'copysign', 'fmod', 'remainder', 'nextafter', 'hypot', 'log', 'ldexp', 'dist2']
pairs = [(0.0, -1.0), (0.0, -inf), (-8, 1/3), (10, 400), (2, 0.5), (-0.0, 3), (-0.0, -3), (inf, -3), (-inf, 3), (-inf, -2), (nan, 0), (1, nan), (1.5, inf), (0.5, inf), (0.5, -inf), (-1, inf), (5, 2), (7, 2), (-7, 2), (1, 0), (inf, 1), (1, inf), (nan, nan), (3, -0.0), (1e308, 10), (-2, 1024), (1, 2), (0.1, -1075), (2**60, 3), (10**400, 2), (5, 10**30), (5, -10**30), (3, 4), (1e200, 1e200), (5e-324, 5e-324)]
for name in two:
    if name == 'dist2':
        print(name, ' '.join(show(lambda: math.dist((a, 0), (0, b))) for a, b in pairs))
        continue
    f = getattr(math, name)
    print(name, ' '.join(show(lambda: f(a, b)) for a, b in pairs))
