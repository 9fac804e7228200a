# The exponential, logarithmic and inverse functions of cmath over a grid of real and
# imaginary parts (signed zeros, tiny, huge, infinite and NaN) and seeded random points:
# CPython's values to the last bit and its errors.
import cmath
inf = float('inf'); nan = float('nan')
parts = [0.0, -0.0, 1.0, -2.5, 1e-310, 1e300, -1e300, 1e154, 800.0, -800.0, inf, -inf, nan]
import random
random.seed(5)
zs = [complex(a, b) for a in parts for b in parts] + [2, -3, True, 0.75, 10**20]
zs += [complex(random.uniform(-4, 4), random.uniform(-4, 4)) for _ in range(24)] + [complex(random.uniform(-1e-8, 1e-8), random.uniform(-1e3, 1e3)) for _ in range(6)]


def show(f):
    try:
        r = f()
    except Exception as e:
        return f'{type(e).__name__}'
    return repr(r)


for name in ['sqrt', 'exp', 'log', 'log10', 'acos', 'acosh', 'asin', 'asinh', 'atan', 'atanh']:
    f = getattr(cmath, name)
    print(name, ' '.join(show(lambda: f(z)) for z in zs))
