# comb and perm read both arguments as integers before checking either sign, and refuse a
# count of factors past a C long long with OverflowError rather than computing it.
import math

cases = [
    (-1, 2.5), (2.5, -1), (-3, "a"), (-1, -1), (1, -1), (-2**64, 1.0), (5, 10**400),
    (10**400, 10**400), (10**400, 10**400 - 5), (10**400, 2**63), (2**64, 2**63),
    (10**400, 10**400 - 2), (10, 3), (True, True), (7, None),
]
for n, k in cases:
    for f in (math.comb, math.perm):
        try:
            r = f(n, k)
            print(f.__name__, "digits", len(str(r)))
        except (TypeError, ValueError, OverflowError) as e:
            print(f.__name__, type(e).__name__, e)
