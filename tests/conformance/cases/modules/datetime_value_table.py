# Arithmetic, comparisons, text forms and methods of datetime values and of subclasses.
from datetime import date, datetime, time, timedelta, timezone

def show(label, f):
    try:
        r = f()
        print(label, "->", repr(r))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)

d = date(2024, 2, 29); dt = datetime(2024, 2, 29, 13, 14, 15, 16); t = time(13, 14, 15, 16)
td = timedelta(days=1, seconds=3661, microseconds=5); utc = timezone.utc
aw = datetime(2024, 2, 29, 13, tzinfo=timezone(timedelta(hours=-5), "EST"))
cases = [
 ("d+td", lambda: d + td), ("td+d", lambda: td + d), ("d-td", lambda: d - td), ("d-d", lambda: d - date(2000, 1, 1)),
 ("d-dt", lambda: d - dt), ("dt-d", lambda: dt - d), ("d+1", lambda: d + 1), ("d*2", lambda: d * 2),
 ("dt+td", lambda: dt + td), ("dt-td", lambda: dt - td), ("dt-dt", lambda: dt - datetime(2024, 1, 1)),
 ("aw-dt", lambda: aw - dt), ("aw-aw", lambda: aw - aw.astimezone(utc)), ("t+td", lambda: t + td),
 ("t-t", lambda: t - t), ("td*2.5", lambda: td * 2.5), ("td/3", lambda: td / 3), ("td//td", lambda: td // timedelta(hours=1)),
 ("td%td", lambda: td % timedelta(hours=1)), ("divmod", lambda: divmod(td, timedelta(hours=7))), ("-td", lambda: -td),
 ("+td", lambda: +td), ("abs", lambda: abs(-td)), ("td/0", lambda: td / 0), ("td//0", lambda: td // 0),
 ("td/td0", lambda: td / timedelta(0)), ("td%0", lambda: td % timedelta(0)), ("td*inf", lambda: td * float("inf")),
 ("td*nan", lambda: td * float("nan")), ("td/1.5", lambda: td / 1.5), ("td//1.5", lambda: td // 1.5),
 ("td+1", lambda: td + 1), ("td<1", lambda: td < 1), ("td==1", lambda: td == 1), ("td bool", lambda: bool(timedelta(0))),
 ("d<dt", lambda: d < dt), ("d==dt", lambda: d == dt), ("dt==d", lambda: dt == d), ("d<t", lambda: d < t),
 ("t<t", lambda: t < time(14)), ("aw<dt", lambda: aw < dt), ("aw==dt", lambda: aw == dt),
 ("max dt+", lambda: datetime.max + timedelta(microseconds=1)), ("min d-", lambda: date.min - timedelta(days=1)),
 ("td max+", lambda: timedelta.max + timedelta(microseconds=1)), ("td min*", lambda: timedelta.min * 2),
 ("d repr", lambda: (repr(d), str(d), format(d, "%d/%m"), format(d, ""), f"{d:%A}")),
 ("dt repr", lambda: (repr(dt), str(dt), format(dt, "%H"), dt.ctime(), d.ctime())),
 ("t repr", lambda: (repr(t), str(t), format(t, "%H:%M"), repr(time(fold=1)))),
 ("td repr", lambda: (repr(td), str(td), repr(-td), str(-td), str(timedelta(days=-1)), repr(timedelta(0)))),
 ("aw repr", lambda: (repr(aw), str(aw), aw.tzname(), aw.utcoffset(), aw.dst())),
 ("attrs", lambda: (dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second, dt.microsecond, dt.fold, dt.tzinfo)),
 ("td attrs", lambda: (td.days, td.seconds, td.microseconds, (-td).days, (-td).seconds, td.total_seconds())),
 ("replace", lambda: (d.replace(day=1), dt.replace(year=2023, month=3), t.replace(hour=1, tzinfo=utc))),
 ("replace bad", lambda: d.replace(day=30)), ("replace pos", lambda: d.replace(2020)), ("replace kw", lambda: d.replace(foo=1)),
 ("replace dt tz", lambda: dt.replace(tzinfo=utc).replace(tzinfo=None)),
 ("iso", lambda: (d.isoformat(), dt.isoformat(), dt.isoformat("_"), dt.isoformat(timespec="milliseconds"), t.isoformat("hours"))),
 ("iso bad", lambda: dt.isoformat(timespec="nanos")), ("iso sep", lambda: dt.isoformat(sep="ab")),
 ("isocal", lambda: (d.isocalendar(), tuple(d.isocalendar()), d.isocalendar().week, d.isoweekday(), d.weekday())),
 ("ordinal", lambda: (d.toordinal(), dt.toordinal(), date.fromordinal(d.toordinal()))),
 ("timetuple", lambda: (d.timetuple(), dt.timetuple()[:], aw.utctimetuple())),
 ("timestamp", lambda: (dt.timestamp(), aw.timestamp(), datetime(1970, 1, 1, tzinfo=utc).timestamp())),
 ("astimezone", lambda: (aw.astimezone(utc), aw.astimezone(), dt.astimezone(timezone(timedelta(hours=1))))),
 ("astimezone bad", lambda: aw.astimezone(5)),
 ("date/time of dt", lambda: (dt.date(), dt.time(), aw.timetz(), aw.time())),
 ("strftime", lambda: (dt.strftime("%a %A %b %B %c %d %f %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %% %G %V %u"),)),
 ("strftime aw", lambda: aw.strftime("%z %Z")),
 ("strftime naive z", lambda: dt.strftime("[%z][%Z]")),
 ("strftime date", lambda: d.strftime("%H %M %S %f %z")),
 ("strftime time", lambda: t.strftime("%Y %m %d %j")),
 ("strftime bad", lambda: d.strftime(5)),
 ("strftime trailing", lambda: d.strftime("%")),
 ("hash", lambda: (hash(d) == hash(date(2024, 2, 29)), hash(td) == hash(timedelta(days=1, seconds=3661, microseconds=5)))),
 ("hash aw", lambda: hash(aw) == hash(aw.astimezone(utc))),
 ("bool", lambda: (bool(d), bool(t), bool(time()), bool(dt))),
 ("resolution", lambda: (date.resolution, time.resolution, datetime.resolution, timedelta.resolution)),
 ("min max", lambda: (date.min, date.max, time.min, time.max, datetime.min, datetime.max, timedelta.min, timedelta.max)),
 ("types", lambda: (type(d).__name__, type(dt).__name__, isinstance(dt, date), issubclass(datetime, date), type(utc).__name__)),
 ("weekday args", lambda: d.weekday(1)),
 ("dt.date args", lambda: dt.date(1)),
 ("total_seconds big", lambda: timedelta.max.total_seconds()),
]
for label, f in cases:
    show(label, f)

class D(date):
    pass
class DT(datetime):
    def __repr__(self):
        return "DT!" + super().__repr__()
class TD(timedelta):
    pass
class T(time):
    pass
sub = [
 ("D", lambda: (repr(D(2024, 1, 1)), str(D(2024, 1, 1)), type(D(2024, 1, 1) + timedelta(1)).__name__)),
 ("D fromordinal", lambda: (type(D.fromordinal(5)).__name__, type(D.fromisoformat("2024-01-01")).__name__)),
 ("D replace", lambda: type(D(2024, 1, 1).replace(day=2)).__name__),
 ("DT", lambda: (repr(DT(2024, 1, 1)), type(DT(2024, 1, 1) - timedelta(1)).__name__, type(DT(2024,1,1) - DT(2024,1,1)).__name__)),
 ("DT astimezone", lambda: type(DT(2024, 1, 1).astimezone(timezone.utc)).__name__),
 ("TD", lambda: (repr(TD(1)), type(TD(1) + TD(1)).__name__, type(-TD(1)).__name__, type(TD(1) * 2).__name__)),
 ("T", lambda: (repr(T(1)), type(T(1).replace(hour=2)).__name__)),
 ("D eq", lambda: D(2024, 1, 1) == date(2024, 1, 1)),
]
for label, f in sub:
    show(label, f)
