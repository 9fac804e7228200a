# timedelta times and divided by floats, exactly as from the float's integer ratio, and big int parts of the constructor.
from datetime import timedelta as T
import random
random.seed(3)
for f in [lambda: T(1)/1e-6, lambda: T(999999999)/1e-6, lambda: T(microseconds=2**60)/(2**-16 * 3), lambda: T(microseconds=2**60)/(3 * 2**-14 + 0.0), lambda: T(microseconds=-2**60)/(1/3 * 2**-10), lambda: T(microseconds=-7)/(1.5 * 2**-100)]:
    try: print(repr(f()))
    except Exception as e: print(type(e).__name__, e)
for i in range(300):
    us = random.choice([1, -1]) * random.randint(0, 8 * 10**22)
    x = random.choice([random.random(), random.random() * 10 ** random.randint(-30, 30), -random.random() * 2 ** random.randint(-80, 80)])
    for op in ("*", "/"):
        try:
            r = T(microseconds=us) * x if op == "*" else T(microseconds=us) / x
            print(i, op, repr(r))
        except Exception as e:
            print(i, op, type(e).__name__, e)
for f in [lambda: T(microseconds=10**20), lambda: T(microseconds=-10**20), lambda: T(seconds=2**64), lambda: T(microseconds=2**70), lambda: T(microseconds=8*10**22), lambda: T(milliseconds=2**63), lambda: T(weeks=2**64), lambda: T(days=2**63)]:
    try: print(repr(f()))
    except Exception as e: print(type(e).__name__, e)
