# datetime: dates moved by whole days, timedelta's full range, rounding, abs, divmod and the
# class attributes.
from datetime import date, datetime, time, timedelta, timezone


def show(f):
    try:
        print(repr(f()))
    except (OverflowError, ValueError, TypeError, ZeroDivisionError) as e:
        print(type(e).__name__, e)


d = date(2024, 1, 1)
for delta in [timedelta(hours=1), timedelta(hours=25), timedelta(days=1, hours=1), timedelta(microseconds=-1), timedelta(days=-1, hours=23)]:
    print(d - delta, d + delta, delta + d)
print(datetime(2024, 1, 1) - timedelta(hours=1), abs(timedelta(hours=-1)), abs(timedelta(days=2)), -timedelta(days=1, seconds=5))
print(divmod(timedelta(hours=5), timedelta(hours=2)), divmod(timedelta(hours=-5), timedelta(hours=2)), timedelta(hours=5) // timedelta(hours=2), timedelta(hours=5) % timedelta(hours=2))
show(lambda: divmod(timedelta(1), timedelta(0)))
for us in [0.5, 1.5, 2.5, 3.5, -2.5, -3.5]:
    print(us, timedelta(microseconds=us))
print(timedelta(seconds=1.0000025), timedelta(days=0.5, hours=0.25))
for days in [999999999, -999999999, 1000000000, -1000000000]:
    show(lambda: timedelta(days=days))
big = timedelta(days=999999999, hours=23, minutes=59, seconds=59, microseconds=999999)
print(repr(big), big == timedelta.max, timedelta.min, timedelta.resolution, str(big), big.days, big.seconds, big.microseconds)
print(big.total_seconds(), hash(big) == hash(timedelta.max), big > timedelta(days=1), -timedelta.min + timedelta.min, timedelta.max // timedelta(days=1))
show(lambda: timedelta.max + timedelta(microseconds=1))
show(lambda: timedelta.min - timedelta(microseconds=1))
show(lambda: timedelta.max * 2)
show(lambda: -timedelta.max)
show(lambda: -timedelta.min)
show(lambda: timedelta(days=1) * 1e300)
print(date.resolution, datetime.resolution, time.resolution, timezone.min, timezone.max)
print(timedelta.max / 3, timedelta(days=400000000) * 2, timedelta(days=500000000) * 1.5)
