# The math constants and the functions of one or two reals, with their domain and range errors.
import math
print(math.pi, math.e, math.tau, math.inf, math.nan, math.sqrt(2), math.floor(2.5), math.ceil(-2.5), math.floor(10**30))
print(math.log(8, 2), math.log(100), math.log10(1000), math.log2(8), math.exp(1), math.fabs(-3), math.trunc(-2.7))
print(math.isclose(1, 1 + 1e-10), math.hypot(3, 4), math.pow(2, 10), math.atan2(1, 1), math.degrees(math.pi), math.isnan(math.nan))
for f in [lambda: math.sqrt(-1), lambda: math.log(0), lambda: math.exp(1000), lambda: math.sqrt("a"), lambda: math.floor(math.inf), lambda: math.pi(), lambda: math.sqrt(), lambda: math.log(1, 1), lambda: math.pow(0, -1)]:
    try: print(f())
    except Exception as e: print(type(e).__name__, e)
