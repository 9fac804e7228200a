# Times with a fixed zone: text forms, offsets, comparison and hashing by UTC time, parsing.
from datetime import date, time, datetime, timedelta, timezone


def show(f):
    try:
        r = f()
        print(repr(r), str(r))
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)


u = timezone.utc
k = timezone(timedelta(hours=5, minutes=30))
w = timezone(timedelta(hours=-1, minutes=-0, seconds=-30))
for f in [lambda: time(12, 0, tzinfo=u), lambda: time(12, 0, tzinfo=k), lambda: time(1, 2, 3, 4, w),
          lambda: time(12, 0, tzinfo=k).utcoffset(), lambda: time(12, 0, tzinfo=k).tzname(), lambda: time(12, 0, tzinfo=k).dst(),
          lambda: time(12).utcoffset(), lambda: time(12).tzname(), lambda: time(12, 0, tzinfo=u).utcoffset(),
          lambda: time(12, 0, 1, 5, tzinfo=k).isoformat(), lambda: time(12, tzinfo=u).isoformat('minutes'),
          lambda: time(12, tzinfo=w).isoformat(timespec='milliseconds'),
          lambda: time(12, tzinfo=k) == time(6, 30, tzinfo=u), lambda: time(12, tzinfo=k) < time(6, 31, tzinfo=u),
          lambda: time(12, tzinfo=k) == time(12), lambda: time(12, tzinfo=k) != time(12),
          lambda: time(12, tzinfo=k) < time(12), lambda: time(12) >= time(12, tzinfo=u),
          lambda: time(23, tzinfo=u) > time(1, tzinfo=k), lambda: sorted([time(3, tzinfo=u), time(4, tzinfo=k)]),
          lambda: hash(time(12, tzinfo=k)) == hash(time(6, 30, tzinfo=u)), lambda: hash(time(1, tzinfo=k)) == hash(time(1)),
          lambda: {time(12, tzinfo=k): 1}[time(6, 30, tzinfo=u)],
          lambda: time.fromisoformat('12:00:00+05:30'), lambda: time.fromisoformat('12:00Z'),
          lambda: time.fromisoformat('12:00:00-01:00:30'), lambda: time.fromisoformat('12:00:00.123+05:30'),
          lambda: time.fromisoformat('12:00:00+0530'), lambda: time.fromisoformat('T12:00:00+05:30'),
          lambda: time.fromisoformat('12:00:00+00:00').tzinfo is u, lambda: time.fromisoformat('12:00+24:00'),
          lambda: time(12).replace(tzinfo=u), lambda: time(12, tzinfo=u).replace(tzinfo=None),
          lambda: time(5, tzinfo=k).replace(hour=6), lambda: time(5, tzinfo=k).replace(tzinfo=3),
          lambda: time(12, tzinfo=u).tzinfo, lambda: time(1).tzinfo, lambda: time(1, tzinfo=5),
          lambda: time(12, tzinfo=k).strftime('%H %z %Z'), lambda: f"{time(1, 2, tzinfo=k):%H:%M%z}",
          lambda: datetime.combine(date(2024, 1, 1), time(1, tzinfo=k)),
          lambda: datetime.combine(date(2024, 1, 1), time(1, tzinfo=k), tzinfo=None),
          lambda: datetime.combine(date(2024, 1, 1), time(1, tzinfo=k), u),
          lambda: datetime(2024, 1, 1, 3, tzinfo=k).timetz(), lambda: datetime(2024, 1, 1, 3, tzinfo=k).time(),
          lambda: datetime(2024, 1, 1, 3, fold=1).timetz(),
          lambda: time(1, tzinfo=u).fold, lambda: time(1, tzinfo=u, fold=1), lambda: bool(time(0, tzinfo=u)),
          lambda: time(0, tzinfo=timezone(timedelta(seconds=-1)))]:
    show(f)
