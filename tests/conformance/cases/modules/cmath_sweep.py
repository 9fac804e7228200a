# cmath over a table of values on and off the branch cuts, infinities and NaNs, and errors.
import cmath
inf, nan = float('inf'), float('nan')
vals = [0j, complex(-0.0, 0.0), complex(0.0, -0.0), 1, -1, 1j, -1j, complex(1, 1), complex(-2, 0.0), complex(-2, -0.0),
        complex(inf, 0), complex(-inf, 1), complex(1, inf), complex(nan, 0), complex(0, nan), complex(inf, nan),
        complex(1e308, 1e308), complex(1e-310, -1e-310), 2.5, True, complex(710, 0), complex(0, 710)]
for name in ['sqrt', 'exp', 'log', 'log10', 'sin', 'cos', 'tan', 'asin', 'acos', 'atan', 'sinh', 'cosh', 'tanh',
             'asinh', 'acosh', 'atanh', 'phase', 'polar', 'isfinite', 'isinf', 'isnan']:
    f = getattr(cmath, name)
    row = []
    for v in vals:
        try: row.append(repr(f(v)))
        except Exception as e: row.append(type(e).__name__ + ':' + str(e))
    print(name, row)
for args in [(1, 0), (2, cmath.pi), (inf, 0), (inf, 1), (-inf, nan), (0, inf), (nan, 0), (1e308, 1e308), ('a', 1), (1j, 0)]:
    try: print(cmath.rect(*args))
    except Exception as e: print(type(e).__name__, e)
for args in [(8, 2), (1j, 1j), (0, 1), (1, 0), (-1, 10), (10, -1)]:
    try: print(cmath.log(*args))
    except Exception as e: print(type(e).__name__, e)
for args in [(1, 1), (1, 1 + 1e-10), (inf, inf), (nan, nan), (1, 1.1, 0.1), (0, 1e-10)]:
    try: print(cmath.isclose(*args[:2], rel_tol=args[2]) if len(args) > 2 else cmath.isclose(*args))
    except Exception as e: print(type(e).__name__, e)
for bad in [lambda: cmath.isclose(1, 1, rel_tol=-1), lambda: cmath.sqrt('x'), lambda: cmath.sqrt(), lambda: cmath.exp(1, 2), lambda: cmath.phase(10**400)]:
    try: print(bad())
    except Exception as e: print(type(e).__name__, e)
print(cmath.pi, cmath.e, cmath.tau, cmath.inf, cmath.nan, cmath.infj, cmath.nanj)
