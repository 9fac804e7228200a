# datetime formatting, text forms, arithmetic edge cases and errors against CPython.
from datetime import date, time, datetime, timedelta, timezone
def show(label, f):
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, type(e).__name__, e)
dt = datetime(2024, 3, 5, 7, 8, 9, 12345)
aw = datetime(2024, 3, 5, 7, 8, 9, 12345, tzinfo=timezone(timedelta(hours=-5, minutes=-30)))
codes = "aAbBcdfHIjmMpSUwWxXyYzZGuVgeC%"
for label, f in [
    ("strftime all", lambda: [dt.strftime('%' + c) for c in codes]),
    ("strftime aware", lambda: [aw.strftime('%' + c) for c in "zZ"]),
    ("strftime date", lambda: [date(2024, 1, 7).strftime('%' + c) for c in codes]),
    ("strftime time", lambda: [time(13, 4, 5, 6).strftime('%' + c) for c in codes]),
    ("strftime pad", lambda: dt.strftime('%-d %-m %_d %e %%f %n%t')),
    ("strftime year small", lambda: date(5, 1, 1).strftime('%Y %y %G %C')),
    ("strftime unknown", lambda: dt.strftime('%Q %')),
    ("strftime nonascii", lambda: dt.strftime('é%Y😀')),
    ("iso timespec", lambda: [dt.isoformat(timespec=t) for t in ['auto', 'hours', 'minutes', 'seconds', 'milliseconds', 'microseconds']]),
    ("iso sep", lambda: dt.isoformat(' ')),
    ("iso bad", lambda: dt.isoformat(timespec='x')),
    ("iso aware", lambda: aw.isoformat()),
    ("time iso", lambda: [time(1, 2, 3, 4500).isoformat(t) for t in ['auto', 'hours', 'milliseconds']]),
    ("reprs", lambda: [repr(x) for x in [dt, aw, date(2024, 1, 1), time(0), time(1, 2, 3), timedelta(0), timedelta(-1, 5, 7), timezone.utc, timezone(timedelta(hours=2)), timezone(timedelta(minutes=-90)), datetime(2024, 1, 1)]]),
    ("strs", lambda: [str(x) for x in [dt, aw, date(2024, 1, 1), time(0), timedelta(0), timedelta(-1, 5, 7), timedelta(days=2, microseconds=1), timezone.utc, timezone(timedelta(hours=2)), timezone(timedelta(minutes=-90))]]),
    ("ctime", lambda: (dt.ctime(), date(2024, 1, 5).ctime())),
    ("format", lambda: (f"{dt}", f"{dt:%Y}", f"{date(2024,1,1):}", format(timedelta(1)), f"{time(1):%H}")),
    ("td arith", lambda: (timedelta(days=1) / timedelta(hours=5), timedelta(days=1) // timedelta(hours=5), timedelta(days=1) % timedelta(hours=5), divmod(timedelta(days=-1), timedelta(hours=5)), abs(timedelta(-1)), -timedelta(1, 1), timedelta(1) * 1.5, timedelta(microseconds=3.5), timedelta(microseconds=2.5))),
    ("td big", lambda: (timedelta(days=999999999), timedelta.max, timedelta.min, timedelta.max + timedelta(1))),
    ("td neg", lambda: timedelta(days=-999999999) - timedelta(1)),
    ("td repr mix", lambda: (timedelta(seconds=-1), timedelta(hours=25, microseconds=5), timedelta(weeks=1, milliseconds=1.5))),
    ("date arith", lambda: (date(2024, 1, 1) - timedelta(hours=1), date(2024, 1, 1) + timedelta(hours=-1), date(2024, 3, 1) - date(2024, 2, 1), date(9999, 12, 31) + timedelta(1))),
    ("dt arith", lambda: (dt - datetime(2024, 1, 1), aw - datetime(2024, 3, 5, tzinfo=timezone.utc), dt + timedelta(microseconds=-12346))),
    ("dt naive-aware", lambda: dt - aw),
    ("dt cmp", lambda: dt < aw),
    ("dt eq", lambda: dt == aw),
    ("date vs dt", lambda: date(2024, 1, 1) == datetime(2024, 1, 1)),
    ("date lt dt", lambda: date(2024, 1, 1) < datetime(2024, 1, 1)),
    ("errors", lambda: [f() if False else None for f in []]),
    ("bad month", lambda: date(2024, 13, 1)),
    ("bad day", lambda: date(2024, 2, 30)),
    ("bad year", lambda: date(0, 1, 1)),
    ("bad hour", lambda: time(24)),
    ("bad type", lambda: date(2024.0, 1, 1)),
    ("bad str", lambda: date("2024", 1, 1)),
    ("fromiso dt", lambda: [datetime.fromisoformat(s) for s in ['2024-01-02', '2024-01-02T03', '2024-01-02T03:04:05.123456+01:00', '2024-01-02 03:04Z', '20240102T030405', '2024-W01-2', '2024-01-02T03:04:05,5']]),
    ("fromiso bad", lambda: datetime.fromisoformat('2024-01-02T25:00')),
    ("fromiso bad2", lambda: date.fromisoformat('2024-1-2')),
    ("strptime", lambda: [datetime.strptime(a, b) for a, b in [('2024-01-02 03:04', '%Y-%m-%d %H:%M'), ('Mar 5 2024', '%b %d %Y'), ('5/3/24', '%d/%m/%y'), ('12 PM', '%I %p'), ('2024 10', '%Y %j'), ('+0530', '%z')]]),
    ("strptime bad", lambda: datetime.strptime('2024-13-01', '%Y-%m-%d')),
    ("strptime extra", lambda: datetime.strptime('2024-01-01x', '%Y-%m-%d')),
    ("timestamp", lambda: (datetime(2024, 1, 1, tzinfo=timezone.utc).timestamp(), datetime(2024, 1, 1).timestamp())),
    ("isocal", lambda: (date(2024, 12, 30).isocalendar(), date(2021, 1, 3).isocalendar().week, tuple(date(2024, 1, 1).isocalendar()))),
    ("timetuple", lambda: tuple(dt.timetuple())),
    ("astimezone", lambda: aw.astimezone(timezone.utc)),
    ("utcoffset", lambda: (aw.utcoffset(), aw.tzname(), aw.dst(), dt.utcoffset())),
    ("tz methods", lambda: (timezone.utc.utcoffset(None), timezone(timedelta(hours=1)).tzname(None), timezone.utc.dst(None))),
    ("tz bad", lambda: timezone(timedelta(hours=24))),
    ("resolution", lambda: (date.resolution, time.resolution, datetime.resolution, timedelta.resolution, time.min, time.max, date.max)),
    ("hash eq", lambda: (hash(datetime(2024, 1, 1)) == hash(datetime(2024, 1, 1, fold=1)), hash(aw) == hash(aw.astimezone(timezone.utc)))),
    ("weekday", lambda: (dt.weekday(), dt.isoweekday(), dt.toordinal(), date.fromordinal(738950), dt.date(), dt.time())),
    ("replace err", lambda: dt.replace(month=2, day=30)),
    ("bool td", lambda: (bool(timedelta(0)), bool(timedelta(1)), bool(time(0)))),
    ("td attrs", lambda: (timedelta(-1, 5, 7).days, timedelta(-1, 5, 7).seconds, timedelta(-1, 5, 7).microseconds, timedelta(1, 1).total_seconds())),
    ("td div float", lambda: (timedelta(1) / 3.0, timedelta(seconds=1) / 3, timedelta(1) // 7)),
    ("td zero div", lambda: timedelta(1) / 0),
    ("td mod zero", lambda: timedelta(1) % timedelta(0)),
    ("td * inf", lambda: timedelta(1) * float('inf')),
    ("td cmp int", lambda: timedelta(1) < 5),
    ("td eq int", lambda: timedelta(0) == 0),
    ("combine", lambda: datetime.combine(date(2024, 1, 1), time(5, 6), tzinfo=timezone.utc)),
    ("fromisocal", lambda: (date.fromisocalendar(2020, 53, 7), datetime.fromisocalendar(2024, 1, 1))),
    ("fromisocal bad", lambda: date.fromisocalendar(2021, 53, 1)),
]:
    show(label, f)
for f in [lambda: timedelta(1)/0, lambda: timedelta(1)/0.0, lambda: timedelta(1)//0, lambda: timedelta(1)/timedelta(0), lambda: timedelta(1)//timedelta(0), lambda: timedelta(1)%timedelta(0), lambda: divmod(timedelta(1),timedelta(0)), lambda: timedelta(1)*float('inf'), lambda: timedelta(1)*float('nan'), lambda: timedelta(1)/float('nan'),lambda: timedelta(1)/float('inf'), lambda: datetime(2024,1,1) < date(2024,1,1), lambda: datetime(2024,1,1) <= date(2024,1,1)]:
    try: print(f())
    except Exception as e: print(type(e).__name__, e)
from datetime import timedelta as T
for f in [lambda: T(1)*1e300, lambda: T(1)/1e-300, lambda: T(1)*1e10, lambda: T(999999999)*0.1, lambda: T(microseconds=-5)*0.5, lambda: T(1)/1e300,lambda: T(1)*1e-300, lambda: T(microseconds=3)*0.5, lambda: T(seconds=1)/3.0, lambda: T(999999999, 86399, 999999)/0.7, lambda: T(microseconds=-7)/2.0, lambda: 0.1*T(3), lambda: T(1)*-1e-5]:
    try: print(repr(f()))
    except Exception as e: print(type(e).__name__, e)
