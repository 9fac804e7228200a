# Powers and orderings of plain ints and floats, near the edges where the general rules take
# over: overflow of 64 bits, negative and zero bases, non-finite values, int limits.
import math

bases = [0, 1, -1, 2, -2, 3, 7, -7, 10, 2**31, -(2**31), 3037000499, 3037000500, 2**62]
exponents = [0, 1, 2, 3, 5, 31, 32, 62, 63, 64, 65, -1, -2]
for b in bases:
    row = []
    for e in exponents:
        try:
            r = b**e
            row.append(r if isinstance(r, int) and r.bit_length() < 80 else (type(r).__name__, hash(r)))
        except ZeroDivisionError as exc:
            row.append("ZeroDivisionError")
    print(b, row)

floats = [0.0, -0.0, 0.5, 1.0, -1.0, 2.0, -2.0, 1e-300, 1e300, math.inf, -math.inf, math.nan]
powers = [0, 1, 2, 3, -1, 0.5, -0.5, 2.5, 1e10, -1e10, math.inf, -math.inf, math.nan, 2**70]
for x in floats:
    row = []
    for y in powers:
        try:
            row.append(repr(x**y))
        except (ZeroDivisionError, OverflowError) as exc:
            row.append(type(exc).__name__)
    print(x, row)
print(2**0.5, 10**-2, 3**2.0, (-8) ** (1 / 3), 2.0**-1074, 2.0**-1075)

values = [0.0, -0.0, 1.5, -1.5, math.inf, -math.inf, math.nan, 1e308]
for x in values:
    print(x, [(x < y, x <= y, x > y, x >= y) for y in values])
print(1 < 1.5, 2**53 + 1 > float(2**53), 1.0 < True, 0.5 > False)

mixed = [0, 1, -1, 2**53 - 1, 2**53, 2**53 + 1, -(2**53) - 1, 2**63 - 1, -(2**63), 2**64, True]
reals = [0.0, -0.0, 1.0, 9007199254740992.0, 9007199254740994.0, -9007199254740992.0,
         9.223372036854776e18, 1.8446744073709552e19, math.inf, math.nan]
for i in mixed:
    print(i, [(i == x, i != x, i < x, i <= x, x > i, x >= i) for x in reals])
print([(-2.5) ** e for e in (2, 3, -3, 2.0, 51.0, -1e16)], (-1e-5) ** 31, (-1.0) ** 1e300)
for x, y in [(-3.0, 1001), (-1e200, 3.0), (-2.0, 1e16), (-0.0, -1)]:
    try:
        print(x**y)
    except (OverflowError, ZeroDivisionError) as exc:
        print(type(exc).__name__, exc)
