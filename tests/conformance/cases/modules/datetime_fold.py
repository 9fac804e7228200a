# fold on times and datetimes: kept, shown, replaced, and ignored by comparison and hashing.
from datetime import date, datetime, time, timedelta, timezone


def show(f):
    try:
        print(repr(f()))
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)


for f in [lambda: datetime(2024, 1, 1, 0, 0, 0, 0, None, 1), lambda: time(0, 0, 0, 0, None, 1), lambda: datetime(2024, 1, 1, fold=2),
          lambda: time(fold=1), lambda: datetime(2024, 1, 1, fold=True), lambda: datetime.combine(date(2024, 1, 1), time(1, fold=1)),
          lambda: datetime(2024, 1, 1, fold=1) + timedelta(1), lambda: time(fold=1) == time(), lambda: hash(time(fold=1)) == hash(time()),
          lambda: datetime(2024, 1, 1, fold=1).isoformat(), lambda: datetime(2024, 1, 1, fold=1) == datetime(2024, 1, 1),
          lambda: datetime(2024, 1, 1, 5, fold=1).time(), lambda: time(3, fold=1).replace(fold=0), lambda: datetime(2024, 1, 1).replace(fold=1).fold,
          lambda: time(1, fold=1).fold, lambda: datetime(2024, 1, 1, tzinfo=timezone.utc, fold=1), lambda: {time(1): "a"}[time(1, fold=1)],
          lambda: str(time(1, fold=1)), lambda: time(fold=1) < time(1)]:
    show(f)
