# Which class the class methods, replace(), astimezone() and arithmetic of datetime subclasses return.
from datetime import date, time, datetime, timedelta, timezone
class D(date): pass
class DT(datetime): pass
class T(time): pass
class TD(timedelta): pass
def show(label, f):
    try:
        r = f()
        print(label, type(r).__name__, repr(r))
    except Exception as e:
        print(label, type(e).__name__, e)
u = timezone.utc
for label, f in [
    ("D.replace", lambda: D(2024, 1, 2).replace(day=3)),
    ("D.fromordinal", lambda: D.fromordinal(700000)),
    ("D.fromisoformat", lambda: D.fromisoformat('2024-01-02')),
    ("D.fromisocalendar", lambda: D.fromisocalendar(2024, 1, 1)),
    ("D+td", lambda: D(2024, 1, 2) + timedelta(1)),
    ("td+D", lambda: timedelta(1) + D(2024, 1, 2)),
    ("D-td", lambda: D(2024, 1, 2) - timedelta(1)),
    ("D-D", lambda: D(2024, 1, 2) - D(2024, 1, 1)),
    ("D.isocal", lambda: D(2024, 1, 2).isocalendar()),
    ("DT.replace", lambda: DT(2024, 1, 2).replace(hour=3)),
    ("DT.fromordinal", lambda: DT.fromordinal(700000)),
    ("DT.fromisoformat", lambda: DT.fromisoformat('2024-01-02T03:04')),
    ("DT.fromisocalendar", lambda: DT.fromisocalendar(2024, 1, 1)),
    ("DT.combine", lambda: DT.combine(date(2024, 1, 1), time(1))),
    ("DT.strptime", lambda: DT.strptime('2024', '%Y')),
    ("DT+td", lambda: DT(2024, 1, 2) + timedelta(hours=1)),
    ("DT-td", lambda: DT(2024, 1, 2) - timedelta(hours=1)),
    ("DT-DT", lambda: DT(2024, 1, 2) - DT(2024, 1, 1)),
    ("DT.date", lambda: DT(2024, 1, 2).date()),
    ("DT.time", lambda: DT(2024, 1, 2).time()),
    ("DT.astimezone", lambda: DT(2024, 1, 2, tzinfo=u).astimezone(timezone(timedelta(hours=1)))),
    ("DT.astimezone0", lambda: DT(2024, 1, 2, tzinfo=u).astimezone(u)),
    ("T.replace", lambda: T(1).replace(hour=2)),
    ("T.fromisoformat", lambda: T.fromisoformat('01:02')),
    ("DT.timetz", lambda: DT(2024, 1, 2).timetz()),
    ("TD+TD", lambda: TD(1) + TD(2)),
    ("TD*2", lambda: TD(1) * 2),
    ("-TD", lambda: -TD(1)),
    ("+TD", lambda: +TD(1)),
    ("abs TD", lambda: abs(TD(-1))),
    ("TD//2", lambda: TD(1) // 2),
    ("TD/TD", lambda: TD(1) / TD(2)),
    ("TD%TD", lambda: TD(1) % TD(2)),
    ("divmod", lambda: divmod(TD(3), TD(2))),
    ("TD/2", lambda: TD(1) / 2),
    ("TD*0.5", lambda: TD(1) * 0.5),
    ("D.min", lambda: D.min), ("DT.max", lambda: DT.max), ("TD.resolution", lambda: TD.resolution), ("T.min", lambda: T.min),
    ("D.resolution", lambda: D.resolution),
    ("D(D)", lambda: D(2024, 1, 2) == date(2024, 1, 2)),
    ("DT==", lambda: DT(2024, 1, 2) == datetime(2024, 1, 2)),
    ("str", lambda: str(DT(2024, 1, 2))),
    ("T.isoformat", lambda: T(1, tzinfo=u).isoformat()),
    ("T tz", lambda: T(1, tzinfo=u)),
    ("TD repr", lambda: TD(days=1, seconds=5)),
    ("TD(0)", lambda: TD()),
    ("copy", lambda: __import__('copy').copy(D(2024,1,2))),
]:
    show(label, f)

# Classes with their own __new__ and __init__: which of them each result passes through.
class D2(date):
    def __new__(cls, y, m, d, tag="x"):
        self = super().__new__(cls, y, m, d)
        self.tag = tag
        return self
class DT2(datetime):
    def __init__(self, *a, **k):
        self.inited = True
def show(label, f):
    try:
        r = f()
        print(label, type(r).__name__, repr(r), getattr(r, 'tag', '-'), getattr(r, 'inited', '-'))
    except Exception as e:
        print(label, type(e).__name__, e)
for label, f in [
    ("fromordinal", lambda: D2.fromordinal(5)),
    ("replace", lambda: D2(2024, 1, 2, "y").replace(day=5)),
    ("add", lambda: D2(2024, 1, 2, "y") + timedelta(1)),
    ("DT2.combine fold", lambda: DT2.combine(date(2024, 1, 1), time(1, fold=1))),
    ("DT2.combine tz", lambda: DT2.combine(date(2024, 1, 1), time(1), timezone.utc)),
    ("DT2.replace", lambda: DT2(2024, 1, 1).replace(fold=1)),
    ("DT2.fromiso tz", lambda: DT2.fromisoformat('2024-01-01T00:00+01:00')),
    ("T.fromiso tz", lambda: T.fromisoformat('01:00+01:00')),
    ("T.replace tz", lambda: T(1).replace(tzinfo=timezone.utc)),
    ("isinstance", lambda: isinstance(DT2.fromordinal(5), DT2)),
    ("DT2.fromordinal bad", lambda: DT2.fromordinal(0)),
    ("DT2.strptime bad", lambda: DT2.strptime('x', '%Y')),
    ("DT - td", lambda: DT2(2024, 1, 1, tzinfo=timezone.utc) - timedelta(1)),
]:
    show(label, f)
