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
# Data attributes; a duration reads normalised as CPython keeps it.
a = datetime(2024, 1, 5, tzinfo=timezone(timedelta(hours=-5, minutes=-30)))
print(dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second, dt.microsecond, dt.tzinfo, dt.fold, a.tzinfo)
print(t.hour, t.minute, t.second, t.microsecond, t.tzinfo, t.fold, d.year, d.month, d.day)
for td in [timedelta(hours=-1), timedelta(microseconds=-1), timedelta(days=2, seconds=5, microseconds=7)]:
    print(td.days, td.seconds, td.microseconds)
for bad in [lambda: dt.foo, lambda: timedelta(1).year, lambda: d.hour]:
    try:
        bad()
    except AttributeError as e:
        print(e)
for day in [date(2021, 1, 1), date(2024, 12, 30), datetime(2020, 12, 31, 5)]:
    iso = day.isocalendar()
    print(iso.year, iso.week, iso.weekday)
for value in [datetime(2024, 12, 31, 13, 14, 15), date(2024, 3, 1), aware]:
    tt = value.timetuple()
    print(tt.tm_year, tt.tm_mon, tt.tm_mday, tt.tm_hour, tt.tm_min, tt.tm_sec, tt.tm_wday, tt.tm_yday, tt.tm_isdst)
