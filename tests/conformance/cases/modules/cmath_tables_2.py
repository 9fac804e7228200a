# The trigonometric and hyperbolic functions of cmath, phase, polar, rect, log with a base and
# isclose over a grid of real and imaginary parts (signed zeros, tiny, huge, infinite and NaN)
# and seeded random points: CPython's values to the last bit and its errors.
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


for name in ['cos', 'cosh', 'sin', 'sinh', 'tan', 'tanh', 'phase', 'polar', 'isnan', 'isinf', 'isfinite']:
    f = getattr(cmath, name)
    print(name, ' '.join(show(lambda: f(z)) for z in zs))
print('rect', ' '.join(show(lambda: cmath.rect(a, b)) for a in parts for b in parts))
print('log2', ' '.join(show(lambda: cmath.log(z, w)) for z in zs[::7] for w in [2, 0j, 1, 1j, complex(inf, 1), -1e-310]))
print('isclose', [cmath.isclose(a, b) for a, b in [(1, 1 + 1e-10), (1, 1.1), (inf, inf), (complex(inf, 1), complex(inf, 1)), (nan, nan), (1j, 1.0000000001j), (0, 1e-10)]],
      cmath.isclose(1, 1.1, rel_tol=0.2), cmath.isclose(0, 1e-10, abs_tol=1e-9))
print(cmath.pi, cmath.e, cmath.tau, cmath.inf, cmath.nan, cmath.infj, cmath.nanj)
for f in [lambda: cmath.sqrt(), lambda: cmath.sqrt('x'), lambda: cmath.sqrt(1, 2), lambda: cmath.sqrt(z=1), lambda: cmath.log(1, 2, 3), lambda: cmath.log(),
          lambda: cmath.rect(1), lambda: cmath.rect(1j, 2), lambda: cmath.phase('a'), lambda: cmath.isclose(1), lambda: cmath.isclose(1, 2, rel_tol=-1),
          lambda: cmath.sqrt(10**400), lambda: cmath.log(1, 1), lambda: cmath.foo, lambda: cmath.polar(1e308 + 1e308j), lambda: cmath.exp(1000), lambda: cmath.log(0)]:
    try:
        print(f())
    except Exception as e:
        print(type(e).__name__, e)
