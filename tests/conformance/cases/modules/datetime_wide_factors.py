# timedelta times and divided by ints past 64 bits: exact while the result is in range.
from datetime import timedelta

us = timedelta(microseconds=1)
cases = [
    lambda: timedelta(1) * 2**31, lambda: timedelta(1) * 2**30, lambda: 2**63 * us, lambda: us * 2**64,
    lambda: timedelta(microseconds=-1) * 2**63, lambda: -2**63 * timedelta(1), lambda: timedelta(1) * 10**30,
    lambda: timedelta(0) * 10**300, lambda: 10**20 * us, lambda: -(10**20) * us, lambda: timedelta(1) * 2**31 * 0,
    lambda: us * (2**66 + 1), lambda: timedelta(seconds=7) * 2**99, lambda: timedelta(seconds=7) * -(2**200),
    lambda: timedelta(hours=1) // 2**70, lambda: timedelta(hours=-1) // 2**70, lambda: timedelta(hours=-1) // 2**200,
    lambda: timedelta(hours=1) // -(2**200), lambda: timedelta(0) // -(2**200), lambda: timedelta(days=10**8) // 2**64,
    lambda: timedelta(hours=1) / 2**70, lambda: timedelta(days=10**8) / 2**64, lambda: timedelta(days=-10**8) / -(2**65),
    lambda: timedelta(hours=-1) / 2**300, lambda: timedelta(1) // (2**64 - 2**64), lambda: 2**64 // timedelta(1),
    lambda: timedelta(1) % 2**64, lambda: timedelta(days=999999999) // 2**40, lambda: timedelta(days=-999999999) / 3**40,
]
for f in cases:
    try:
        print(repr(f()))
    except (OverflowError, TypeError, ValueError, ZeroDivisionError) as e:
        print(type(e).__name__, e)
