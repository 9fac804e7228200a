# Explicit dunder calls, class attributes read through values, text forms and the parsers of
# the datetime classes.
from datetime import date, datetime, time, timedelta, timezone
import datetime as dtm

def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)

d = date(2024, 2, 29); dt = datetime(2024, 2, 29, 13, 14, 15, 16); t = time(13, 14, 15, 16)
td = timedelta(days=1, seconds=3661, microseconds=5); utc = timezone.utc
cases = [
 ("dunder add", lambda: (d.__add__(timedelta(1)), d.__add__(1), d.__radd__(timedelta(1)))),
 ("dunder sub", lambda: (d.__sub__(d), dt.__sub__(timedelta(1)), d.__rsub__(d))),
 ("dunder cmp", lambda: (d.__eq__(d), d.__eq__(1), d.__lt__(1), dt.__le__(dt), t.__gt__(time()), td.__ne__(td))),
 ("dunder td", lambda: (td.__neg__(), td.__pos__(), td.__abs__(), td.__mul__(2), td.__rmul__(2), td.__truediv__(2), td.__floordiv__(td), td.__mod__(td), td.__divmod__(td), td.__bool__())),
 ("dunder str", lambda: (d.__str__(), d.__repr__(), d.__format__("%Y"), t.__format__(""), dt.__hash__() == hash(dt))),
 ("class names", lambda: (date.__name__, datetime.__qualname__, time.__module__, timedelta.__name__, timezone.__name__)),
 ("class repr", lambda: (repr(date), str(datetime), repr(dtm.tzinfo), repr(timezone))),
 ("inst class attrs", lambda: (d.min, d.max, d.resolution, dt.min, t.max, td.max, td.resolution, utc.utc, utc.min)),
 ("isinstance", lambda: (isinstance(dt, date), isinstance(d, datetime), isinstance(utc, dtm.tzinfo), isinstance(t, date))),
 ("type()", lambda: (type(d) is date, type(dt) is datetime, type(t) is time, type(td) is timedelta, type(utc) is timezone)),
 ("eq cross", lambda: (d == dt, dt == d, d != dt, t == dt, td == t, date(2024, 1, 1) == datetime(2024, 1, 1))),
 ("lt cross", lambda: d < datetime(2025, 1, 1)),
 ("lt cross2", lambda: datetime(2025, 1, 1) > d),
 ("lt td int", lambda: td < 5),
 ("lt time dt", lambda: t < dt),
 ("in list", lambda: (d in [dt], dt in {d: 1})),
 ("sorted", lambda: sorted([date(2024, 3, 1), date(2023, 1, 1), date(2024, 1, 1)])),
 ("max/min", lambda: (max(td, timedelta(0)), min(d, date.max))),
 ("sum td", lambda: sum([timedelta(1), timedelta(2)], timedelta(0))),
 ("sum no start", lambda: sum([timedelta(1)])),
 ("td float ops", lambda: (td * 0.1, 0.1 * td, td / 0.3, timedelta(seconds=1) / 7, timedelta(microseconds=1) * 1e-6)),
 ("td int ops", lambda: (td * -3, td // 7, -td // 7, td / 10**20, td * True)),
 ("td big mult", lambda: td * 10**10),
 ("td //float", lambda: td // 2.0),
 ("td % int", lambda: td % 5),
 ("td divmod neg", lambda: divmod(-td, timedelta(hours=5))),
 ("td total", lambda: (timedelta(microseconds=1).total_seconds(), timedelta(days=-1, microseconds=1).total_seconds())),
 ("td str forms", lambda: [str(timedelta(microseconds=m)) for m in (1, -1, 86400000000, -86400000001, 123456789)]),
 ("td repr forms", lambda: [repr(timedelta(microseconds=m)) for m in (1, -1, 86400000000, -86400000001, 123456789)]),
 ("td hash eq", lambda: hash(timedelta(1)) == hash(timedelta(hours=24))),
 ("td bool", lambda: [bool(timedelta(microseconds=m)) for m in (0, 1, -1)]),
 ("date fields", lambda: (d.year, d.month, d.day)),
 ("date setattr", lambda: setattr(d, "year", 1)),
 ("dt setattr", lambda: setattr(dt, "tzinfo", utc)),
 ("td setattr", lambda: setattr(td, "days", 1)),
 ("date attr missing", lambda: d.hour),
 ("time attr missing", lambda: t.year),
 ("strftime many", lambda: [datetime(y, m, dd, h).strftime("%a %b %d %j %U %W %V %G %u %w %y %C %I %p %e")
                            for (y, m, dd, h) in ((2024, 1, 1, 0), (2021, 1, 3, 12), (2020, 12, 31, 23), (1, 1, 1, 1), (9999, 12, 31, 13))]),
 ("strftime pad", lambda: dt.strftime("%-d %-m %-H %_d %0e %^a %#b %10Y %3d")),
 ("strftime year", lambda: [date(y, 1, 1).strftime("%Y|%G|%y|%C") for y in (1, 99, 999, 1000)]),
 ("strftime unicode", lambda: dt.strftime("é %Y ☃ %%")),
 ("strftime f", lambda: (time(1, 2, 3, 4).strftime("%f %H%M%S"), d.strftime("%f"))),
 ("strftime c x X", lambda: (dt.strftime("%c|%x|%X"), d.strftime("%c"), t.strftime("%c"))),
 ("strftime empty", lambda: (dt.strftime(""), time().strftime("%"))),
 ("strftime %s", lambda: dt.strftime("%s")),
 ("ctime", lambda: [datetime(2024, 1, m).ctime() for m in (1, 15)]),
 ("isoformat timespec", lambda: [dt.isoformat(timespec=s) for s in ("auto", "hours", "minutes", "seconds", "milliseconds", "microseconds")]),
 ("time isoformat ts", lambda: [time(1, 2, 3).isoformat(timespec=s) for s in ("auto", "milliseconds", "microseconds")]),
 ("isoformat kw", lambda: dt.isoformat(sep=" ", timespec="seconds")),
 ("isoformat bad kw", lambda: dt.isoformat(spec="x")),
 ("isoformat sep int", lambda: dt.isoformat(5)),
 ("iso round", lambda: [datetime.fromisoformat(x.isoformat()) == x for x in (dt, datetime(1, 1, 1), datetime.max)]),
 ("utctimetuple naive", lambda: dt.utctimetuple()),
 ("timetuple fields", lambda: (d.timetuple().tm_yday, dt.timetuple().tm_wday, d.timetuple().tm_isdst)),
 ("timestamp naive", lambda: [datetime(y, 1, 1).timestamp() for y in (1970, 1, 9999)]),
 ("timestamp aware", lambda: datetime(1, 1, 1, tzinfo=utc).timestamp()),
 ("astimezone naive", lambda: datetime(2024, 1, 1).astimezone()),
 ("astimezone min", lambda: datetime(1, 1, 1).astimezone(timezone(timedelta(hours=-1)))),
 ("astimezone kw", lambda: dt.astimezone(tz=utc)),
 ("astimezone 2", lambda: dt.astimezone(utc, utc)),
 ("replace fold", lambda: (dt.replace(fold=1).fold, t.replace(fold=1), dt.replace(fold=2))),
 ("replace micro", lambda: dt.replace(microsecond=10**6)),
 ("replace none", lambda: dt.replace(year=None)),
 ("fromisoformat time", lambda: [time.fromisoformat(s) for s in ("12", "12:30", "12:30:45", "12:30:45.1", "12:30:45.123", "12:30:45.123456", "1230", "123045")]),
 ("fromisoformat tz", lambda: [time.fromisoformat(s) for s in ("12:30+01", "12:30-0130", "12:30:45+01:30:15", "12:30Z")]),
 ("fromisoformat dates", lambda: [date.fromisoformat(s) for s in ("2024-01-01", "20240101", "2024W011", "2024-W01", "2024W01")]),
 ("fromisoformat dt", lambda: [datetime.fromisoformat(s) for s in ("2024-01-01T00:00:00.000001", "2024-01-01T23:59:59.999999+23:59", "2024-01-01 00:00:00-00:00", "2024-01-01T12:30:45,123")]),
 ("fromisoformat bad", lambda: datetime.fromisoformat("2024-01-01T")),
 ("fromisoformat bad2", lambda: datetime.fromisoformat("2024-1-01")),
 ("fromisoformat bad3", lambda: date.fromisoformat("2024-02-30")),
 ("fromisoformat bad4", lambda: time.fromisoformat("12:60")),
 ("fromisoformat bad5", lambda: time.fromisoformat("12:30:45.")),
 ("fromisoformat bad6", lambda: datetime.fromisoformat("2024-01-01T12:30+25:00")),
 ("strptime dirs", lambda: [datetime.strptime(s, f) for s, f in (("Mon Jan  1 00:00:00 2024", "%c"), ("01/02/24", "%x"), ("13:14:15", "%X"), ("24", "%y"), ("68", "%y"), ("69", "%y"), ("  5", "%d"), ("PM 3", "%p %I"), ("2024-366", "%Y-%j"), ("%", "%%"))]),
 ("strptime bad j", lambda: datetime.strptime("2023-366", "%Y-%j")),
 ("strptime feb29", lambda: datetime.strptime("02-29", "%m-%d")),
 ("strptime tz", lambda: [datetime.strptime(s, "%H%z") for s in ("01+0000", "01-0130", "01+01:30", "01Z", "01+013015", "01+013015.5")]),
 ("strptime tz bad", lambda: datetime.strptime("01+1", "%H%z")),
 ("strptime Z", lambda: [datetime.strptime(s, "%Z") for s in ("UTC", "GMT", "utc")]),
 ("strptime Z bad", lambda: datetime.strptime("EST", "%Z")),
 ("strptime U", lambda: datetime.strptime("2024 10 3", "%Y %U %w")),
 ("strptime G", lambda: datetime.strptime("2024 10 3", "%G %V %u")),
 ("strptime G bad", lambda: datetime.strptime("2024 10", "%G %V")),
 ("strptime kw", lambda: datetime.strptime(date_string="2024", format="%Y")),
 ("strptime 1 arg", lambda: datetime.strptime("2024")),
 ("strptime f", lambda: [datetime.strptime(s, "%S.%f") for s in ("1.1", "1.123456", "1.1234567")]),
 ("strptime case", lambda: datetime.strptime("JANUARY mon", "%B %a")),
 ("strptime unconverted", lambda: datetime.strptime("2024 x", "%Y")),
 ("strptime trailing %", lambda: datetime.strptime("2024", "%Y%")),
 ("date.strptime", lambda: hasattr(date, "strptime")),
 ("time.strptime", lambda: hasattr(time, "strptime")),
 ("fromtimestamp round", lambda: [datetime.utcfromtimestamp(x) for x in (0.0000005, 0.0000015, -0.0000005, 1.9999995, 1e-7)]),
 ("fromtimestamp int", lambda: (datetime.utcfromtimestamp(True), datetime.utcfromtimestamp(10**10))),
 ("fromtimestamp over", lambda: datetime.utcfromtimestamp(10**12)),
 ("fromtimestamp tz kw", lambda: datetime.fromtimestamp(0, tz=utc)),
 ("fromtimestamp tz bad", lambda: datetime.fromtimestamp(0, 5)),
 ("date.fromtimestamp neg", lambda: date.fromtimestamp(-86401)),
 ("combine time tz", lambda: datetime.combine(d, t, utc)),
 ("combine tz None", lambda: datetime.combine(d, time(1, tzinfo=utc), None)),
 ("fromisocalendar kw", lambda: date.fromisocalendar(year=2024, week=1, day=1)),
 ("fromisocalendar 0", lambda: date.fromisocalendar(0, 1, 1)),
 ("fromisocalendar float", lambda: date.fromisocalendar(2024.0, 1, 1)),
 ("isocalendar obj", lambda: (repr(d.isocalendar()), d.isocalendar()[0], d.isocalendar() == (2024, 9, 4), type(d.isocalendar()).__name__)),
]
for label, f in cases:
    show(label, f)

# date's own comparisons read a datetime as its date; datetime's refuse to order a date.
d = date(2024, 1, 1); dt = datetime(2024, 1, 1, 5)
print(d.__eq__(dt), d.__lt__(dt), d.__ge__(datetime(2023, 5, 5)), d == dt, dt.__eq__(d), dt.__ne__(d))
try: print(dt.__lt__(d))
except Exception as e: print(type(e).__name__, e)
try: print(d < dt)
except Exception as e: print(type(e).__name__, e)
