# UTC offsets with a fraction of a second: zones, aware times and datetimes hold them whole.
from datetime import date, datetime, time, timedelta, timezone

half = timezone(timedelta(seconds=1.5))
named = timezone(timedelta(hours=-1, microseconds=-250), "X")
tiny = timezone(-timedelta(microseconds=1))
utc = timezone.utc
a = datetime(2020, 1, 1, tzinfo=half)
b = datetime(2020, 1, 1, tzinfo=named)
t = time(1, 2, tzinfo=half)
CASES = [
    lambda: (half, str(half), half.tzname(None), named, named.tzname(None), tiny),
    lambda: (a, str(a), a.isoformat(), b.isoformat(timespec="seconds"), repr(b)),
    lambda: (t, str(t), time(1, 2, tzinfo=named).isoformat(), t.utcoffset(), t.tzname()),
    lambda: (a.utcoffset(), a.tzname(), a.tzinfo, b.tzinfo, a.dst()),
    lambda: (a.strftime("%z|%Z|%H"), b.strftime("%z|%Z"), t.strftime("%z %Z")),
    lambda: (a - datetime(2020, 1, 1, tzinfo=utc), a - b, b - a, a + timedelta(1), a - timedelta(1)),
    lambda: (a < datetime(2020, 1, 1, tzinfo=utc), a == datetime(2019, 12, 31, 23, 59, 58, 500000, tzinfo=utc)),
    lambda: (a.astimezone(utc), datetime(2020, 1, 1, tzinfo=utc).astimezone(named), a.astimezone(named)),
    lambda: hash(a) == hash(datetime(2019, 12, 31, 23, 59, 58, 500000, tzinfo=utc)),
    # CPython leaves the offset's microseconds out when it compares times, not when it hashes them.
    lambda: (time(1, tzinfo=half) == time(0, 59, 58, 500000, tzinfo=utc),
             time(1, tzinfo=half) == time(0, 59, 59, tzinfo=utc),
             time(1, tzinfo=half) < time(0, 59, 59, 1, tzinfo=utc),
             hash(time(1, tzinfo=half)) == hash(time(0, 59, 58, 500000, tzinfo=utc))),
    lambda: (a.timestamp(), b.timestamp(), a.timetz(), a.replace(hour=3), a.replace(tzinfo=None)),
    lambda: (t.replace(tzinfo=named), datetime(2020, 1, 1).replace(tzinfo=tiny), a.utctimetuple()),
    lambda: (datetime.fromisoformat("2020-01-01T00:00:00+00:00:01.500000"),
             time.fromisoformat("01:00+01:00:01.5"), datetime.fromisoformat("2020-01-01T05:00-00:00:00.000001")),
    lambda: (datetime.strptime("+000001.5", "%z"), datetime.strptime("-01:30:00.25", "%z")),
    lambda: (datetime.fromtimestamp(0, half), datetime.fromtimestamp(0.25, named)),
    lambda: (datetime.combine(date(2020, 1, 1), t), datetime.combine(date(2020, 1, 1), time(1), named)),
    lambda: (sorted([a, b, datetime(2020, 1, 1, tzinfo=utc)]), {a: 1}[datetime(2019, 12, 31, 23, 59, 58, 500000, tzinfo=utc)]),
    lambda: datetime(1, 1, 1, tzinfo=half).astimezone(utc),
]
for case in CASES:
    try:
        print(case())
    except Exception as e:
        print(type(e).__name__, e)
