# fromtimestamp, utcfromtimestamp and date.fromtimestamp: rounding, zones, ranges and errors (local time is UTC).
from datetime import date, datetime, timedelta, timezone
class DT(datetime): pass
class D(date): pass
for f in [lambda: datetime.fromtimestamp(1.5e9), lambda: datetime.fromtimestamp(-1.0000005), lambda: datetime.fromtimestamp(0.0000005),
          lambda: datetime.fromtimestamp(0.0000015), lambda: datetime.fromtimestamp(2.5e-6), lambda: datetime.fromtimestamp(1e11),
          lambda: datetime.fromtimestamp(1e20), lambda: datetime.fromtimestamp(float('nan')), lambda: datetime.fromtimestamp(float('inf')),
          lambda: datetime.fromtimestamp('1'), lambda: datetime.fromtimestamp(True), lambda: datetime.fromtimestamp(10**30),
          lambda: datetime.fromtimestamp(0, timezone(timedelta(hours=5))), lambda: datetime.fromtimestamp(0, tz=5),
          lambda: datetime.utcfromtimestamp(86400.25), lambda: date.fromtimestamp(-86401), lambda: date.fromtimestamp(-0.5),
          lambda: datetime.fromtimestamp(-62135596800), lambda: datetime.fromtimestamp(-62135596801),
          lambda: datetime.fromtimestamp(253402300800), lambda: datetime.fromtimestamp(), lambda: datetime.fromtimestamp(1, None),
          lambda: datetime.fromtimestamp(timestamp=1), lambda: date.fromtimestamp(1, 2), lambda: datetime.utcfromtimestamp(1, timezone.utc),
          lambda: datetime.fromtimestamp(1699999999.9999996), lambda: datetime.fromtimestamp(0, timezone.utc).fold,
          lambda: datetime.fromtimestamp(-62135596800 + 86399), lambda: datetime.fromtimestamp(-62135596800 + 86400),
          lambda: datetime.utcfromtimestamp(-62135596800), lambda: datetime.fromtimestamp(-62135596800, timezone.utc),
          lambda: datetime.fromtimestamp(-62135596801, timezone.utc), lambda: datetime.fromtimestamp(-62135596800, timezone(timedelta(hours=-1))),
          lambda: date.fromtimestamp(-62135596800), lambda: datetime.fromtimestamp(253402300799.9999999), lambda: datetime.fromtimestamp(253402300799),
          lambda: datetime.fromtimestamp(253402300799, timezone(timedelta(hours=1))), lambda: datetime.fromtimestamp(1.5, timezone.utc),
          lambda: datetime.fromtimestamp(1e15), lambda: DT.fromtimestamp(5), lambda: D.fromtimestamp(5), lambda: DT.utcfromtimestamp(5),
          lambda: datetime(2024, 1, 1).fromtimestamp(0), lambda: datetime.fromtimestamp(datetime(2024, 5, 6, 7, 8, 9, 10).timestamp()),
          lambda: datetime.fromtimestamp(datetime(2024, 5, 6, 7, tzinfo=timezone.utc).timestamp(), timezone(timedelta(hours=-3)))]:
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)
