# Arithmetic and ordering of dates, datetimes and timedeltas.
from datetime import date, datetime, timedelta, timezone
td = timedelta
print(td(days=1, seconds=5) * 3, td(hours=1) / td(minutes=7), td(hours=1) // td(minutes=7), td(hours=1) % td(minutes=7))
print(td(seconds=1) / 3, td(seconds=-1) // 3, -td(seconds=1), td(seconds=1) * 1.5, 2 * td(days=1))
print(date(2020, 2, 28) + td(days=1), date(2021, 1, 1) - date(2020, 1, 1), datetime(2020, 1, 1, 23) + td(hours=2))
a = datetime(2020, 1, 1, 12, tzinfo=timezone.utc)
b = datetime(2020, 1, 1, 13, tzinfo=timezone(td(hours=1)))
print(a == b, a - b, date(2020, 1, 2) < date(2020, 1, 10), td(1) > td(0))
cases = [
    ('date(9999, 12, 31) + td(days=1)', lambda: date(9999, 12, 31) + td(days=1)),
    ('datetime(2020, 1, 1) - a', lambda: datetime(2020, 1, 1) - a),
    ('datetime(2020, 1, 1) < a', lambda: datetime(2020, 1, 1) < a),
]
for e, operation in cases:
    try:
        operation()
    except (OverflowError, TypeError) as exc:
        print(e, type(exc).__name__, exc)
