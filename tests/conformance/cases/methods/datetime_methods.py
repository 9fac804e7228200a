# date, time, datetime, timedelta and timezone methods; strftime in the C locale.
from datetime import date, datetime, time, timedelta, timezone


def show(f, *args, **kwargs):
    try:
        print(repr(f(*args, **kwargs)))
    except Exception as e:
        print(type(e).__name__, e)


d = date(2024, 1, 5)
dt = datetime(2024, 1, 5, 3, 4, 5, 6)
aware = datetime(2024, 1, 5, 3, 4, 5, 6, tzinfo=timezone(timedelta(hours=-5, minutes=-30)))
t = time(1, 2, 3, 4)
print(d.weekday(), d.isoweekday(), d.toordinal(), d.ctime(), d.isoformat(), date(5, 3, 9).ctime())
print(dt.strftime("%c|%x|%X|%e|%k|%l|%C|%D|%F|%T|%R|%h|%r|%P|%g|%G|%V|%u|%U|%W|%w|%I|%p"))
print(dt.strftime("%Q|abc%|%-d|%_d|%0e|%^a|%Ey|%%f|%f|%A %B %j"), repr(d.strftime("%H:%M:%S %f %z %Z")))
print(aware.strftime("%z|%Z"), datetime(2024, 1, 5, tzinfo=timezone.utc).strftime("%z|%Z"))
print(t.strftime("%Y-%m-%d %H %j %a"), datetime(2021, 1, 3).strftime("%U %W %V %G %u %w"))
print(t.isoformat(), time(3, 4, 5).isoformat(), t.isoformat("minutes"), t.isoformat(timespec="milliseconds"))
print(dt.isoformat(), dt.isoformat(" "), dt.isoformat("T", "minutes"), aware.isoformat())
show(t.isoformat, "bogus")
show(dt.isoformat, "ab")
print(dt.date(), dt.time(), aware.time(), dt.toordinal(), dt.ctime())
print(dt.timestamp(), aware.timestamp(), datetime(1970, 1, 2).timestamp(), datetime(9999, 12, 31, 23, 59, 59, 999999).timestamp())
show(datetime(1, 1, 1).timestamp)
print(aware.utcoffset(), dt.utcoffset(), aware.tzname(), dt.tzname(), aware.dst(), t.utcoffset(), t.tzname())
print(d.replace(2023), d.replace(day=29, month=2), t.replace(hour=5), dt.replace(year=2020, tzinfo=timezone.utc))
print(aware.replace(tzinfo=None), aware.replace(hour=1))
show(d.replace, 2023, 2, 30)
show(d.replace, month=13)
show(d.replace, 0)
show(d.replace, 1, 2, 3, 4)
show(d.replace, foo=1)
show(d.replace, day=1.0)
show(dt.replace, hour=24)
show(dt.replace, microsecond=1000000)
show(dt.replace, tzinfo=1)
show(dt.replace, fold=2)
show(dt.replace, 2024, 1, 5, 1, 1, 1, 1, None, 0)
show(d.weekday, 1)
show(d.strftime, 1)
show(d.strftime)
print(timedelta(days=1, microseconds=7).total_seconds(), timedelta(microseconds=-1).total_seconds())
tz = timezone(timedelta(hours=1))
print(tz.utcoffset(None), tz.tzname(None), timezone.utc.tzname(dt), tz.dst(None))
show(tz.utcoffset, 1)
print(format(d, "%d/%m/%Y"), f"{dt:%H:%M}")
