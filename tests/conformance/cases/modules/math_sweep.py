# math over a table of normal, edge (signed zeros, infinities, NaN, huge and tiny) and error
# arguments.
import math
inf, nan = float('inf'), float('nan')
vals = [0.0, -0.0, 1.0, -1.0, 0.5, -2.5, 1e-310, 1e308, -1e308, inf, -inf, nan, 3, -7, 10**20, True, 2**1100]
one = ['sqrt', 'exp', 'exp2', 'expm1', 'log', 'log2', 'log10', 'log1p', 'sin', 'cos', 'tan', 'asin', 'acos', 'atan',
       'sinh', 'cosh', 'tanh', 'asinh', 'acosh', 'atanh', 'erf', 'erfc', 'gamma', 'lgamma', 'fabs', 'floor', 'ceil',
       'trunc', 'isfinite', 'isinf', 'isnan', 'frexp', 'modf', 'degrees', 'radians', 'ulp', 'cbrt']
for name in one:
    f = getattr(math, name, None)
    if f is None:
        print(name, 'missing'); continue
    row = []
    for v in vals:
        try: row.append(repr(f(v)))
        except Exception as e: row.append(type(e).__name__ + ':' + str(e))
    print(name, row)
two = ['atan2', 'pow', 'fmod', 'remainder', 'copysign', 'hypot', 'ldexp', 'nextafter', 'isclose', 'dist', 'log']
pairs = [(1.0, 2.0), (-0.0, 0.0), (0.0, -0.0), (inf, 1), (1, inf), (nan, 1), (-1, 0.5), (2, -1074), (1e308, 10), (0, 0), (-8, 1/3), (3, 'x')]
for name in two:
    f = getattr(math, name)
    row = []
    for a, b in pairs:
        try:
            row.append(repr(f([a], [b]) if name == 'dist' else f(a, b)))
        except Exception as e: row.append(type(e).__name__ + ':' + str(e))
    print(name, row)
ints = [0, 1, 5, 20, -3, 2**64, 3.0, True, 'a']
for name in ['factorial', 'isqrt']:
    row = []
    for v in ints:
        try: row.append(repr(getattr(math, name)(v)))
        except Exception as e: row.append(type(e).__name__ + ':' + str(e))
    print(name, row)
for name in ['gcd', 'lcm', 'comb', 'perm']:
    row = []
    for args in [(), (12,), (12, 18), (0, 0), (-4, 6), (5, 2.0), (10, 3), (3, 10), (5, -1), (12, 18, 27)]:
        try: row.append(repr(getattr(math, name)(*args)))
        except Exception as e: row.append(type(e).__name__ + ':' + str(e))
    print(name, row)
print(math.fsum([0.1] * 10), math.fsum([1e308, 1e308, -1e308]) if False else '', math.fsum([inf, -inf]) if False else '')
for data in [[0.1]*10, [1e100, 1.0, -1e100, 1e-100, 1e50, -1.0, -1e50], [], [inf, 1], [nan], [2**1000, -2**1000, 1.5]]:
    try: print(math.fsum(data))
    except Exception as e: print(type(e).__name__, e)
for data in [[], [2, 3], [2.5, 4], [1, 2, 3.0], ['a', 2]]:
    try: print(math.prod(data), math.prod(data, start=2))
    except Exception as e: print(type(e).__name__, e)
print(math.pi, math.e, math.tau, math.inf, math.nan)
