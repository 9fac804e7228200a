# Times and datetimes holding zones of a script's own tzinfo classes.
from datetime import date, datetime, time, timedelta, timezone, tzinfo


class Fixed(tzinfo):
    def __init__(self, hours, name="F", dst=timedelta(0)):
        self.hours, self.name, self.dst_value = hours, name, dst

    def utcoffset(self, dt):
        return None if self.hours is None else timedelta(hours=self.hours)

    def dst(self, dt):
        return self.dst_value

    def tzname(self, dt):
        return self.name

    def __repr__(self):
        return f"Fixed({self.hours})"


class Eastern(tzinfo):
    # Standard time UTC-5; summer time UTC-4 from 2024-03-10 02:00 to 2024-11-03 02:00 (wall).
    def utcoffset(self, dt):
        return timedelta(hours=-5) + self.dst(dt)

    def dst(self, dt):
        if dt is None:
            return timedelta(0)
        naive = dt.replace(tzinfo=None)
        start, end = datetime(2024, 3, 10, 2), datetime(2024, 11, 3, 1)
        if start <= naive < end:
            return timedelta(hours=1)
        if end <= naive < end + timedelta(hours=1):
            return timedelta(0) if dt.fold else timedelta(hours=1)
        return timedelta(0)

    def tzname(self, dt):
        return "EDT" if self.dst(dt) else "EST"

    def __repr__(self):
        return "Eastern()"


def show(label, f):
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, type(e).__name__, e)


plus2, minus3, none = Fixed(2, "P2"), Fixed(-3, "M3"), Fixed(None, "N")
east = Eastern()
a = datetime(2024, 5, 6, 7, 8, 9, 10, tzinfo=plus2)
t = time(7, 30, tzinfo=minus3)
print(repr(a), str(a), a.tzinfo is plus2, a.utcoffset(), a.dst(), a.tzname())
print(repr(t), str(t), t.tzinfo is minus3, t.utcoffset(), t.tzname(), t.isoformat())
print(a.isoformat(), a.isoformat(" ", "minutes"), a.strftime("%Y %H:%M %z %Z %%z"))
print(a.timetuple().tm_isdst, datetime(2024, 7, 1, tzinfo=east).timetuple().tm_isdst)
print(a.utctimetuple()[:6], a.timestamp(), a.replace(tzinfo=None), a.replace(hour=1).tzinfo)
print(a.timetz(), a.time(), a.date(), datetime.combine(date(2024, 1, 2), t))
print(datetime.combine(date(2024, 1, 2), time(1), plus2), a.astimezone(timezone.utc))
print(a.astimezone(minus3), a.astimezone(plus2) is a, datetime(2024, 1, 1).replace(tzinfo=plus2))

# Arithmetic and comparisons.
b = datetime(2024, 5, 6, 2, 8, 9, 10, tzinfo=minus3)
print(a + timedelta(hours=30), (a + timedelta(1)).tzinfo is plus2, a - timedelta(days=1))
print(b - a, a - b, a - a.replace(tzinfo=timezone.utc), a == b, a < b, a != b)
print(a == a.astimezone(timezone.utc), hash(a) == hash(a.astimezone(timezone.utc)))
print(datetime(2024, 1, 1, tzinfo=none) == datetime(2024, 1, 1))
print(hash(datetime(2024, 1, 1, tzinfo=none)) == hash(datetime(2024, 1, 1)))
print(datetime(2024, 1, 1, tzinfo=none) - datetime(2024, 1, 1), str(datetime(2024, 1, 1, tzinfo=none)))
print(time(1, tzinfo=plus2) == time(23, tzinfo=timezone.utc), time(1, tzinfo=plus2) < time(0, tzinfo=minus3))
print(sorted([b, a, a.astimezone(timezone.utc)]) == [a, a, b], {a: 1}[a.astimezone(minus3)])
show("naive<aware", lambda: datetime(2024, 1, 1) < a)
show("naive-aware", lambda: datetime(2024, 1, 1) - a)
show("time naive<aware", lambda: time(1) < t)
show("naive zone minus", lambda: datetime(2024, 1, 1, tzinfo=none) - a)
show("naive zone timestamp", lambda: datetime(2024, 1, 1, tzinfo=none).timestamp())
print(time(1) == t, datetime(2024, 1, 1) == a)

# A zone whose offset moves: the default fromutc, folds and PEP 495 equality.
for hour in (5, 6, 7):
    u = datetime(2024, 11, 3, hour, 30, tzinfo=timezone.utc)
    local = u.astimezone(east)
    print(local, local.fold, local.tzname(), local.astimezone(timezone.utc) == u)
for hour in (6, 7, 8):
    print(datetime(2024, 3, 10, hour, tzinfo=timezone.utc).astimezone(east).isoformat())
first = datetime(2024, 11, 3, 1, 30, tzinfo=east)
second = first.replace(fold=1)
print(first.utcoffset(), second.utcoffset(), first == second, first - second)
print(first == first.astimezone(timezone.utc), second == second.astimezone(timezone.utc))
print(first.astimezone(timezone.utc), second.astimezone(timezone.utc))
print(hash(first) == hash(second), second.astimezone(timezone.utc).astimezone(east).fold)
print(datetime.fromtimestamp(1730615400, east), datetime.fromtimestamp(0, plus2))

# Zones returning wrong things.
class Bad(tzinfo):
    def __init__(self, offset=None, name=None, dst=None):
        self.offset, self.name, self.dst_value = offset, name, dst

    def utcoffset(self, dt):
        return self.offset

    def tzname(self, dt):
        return self.name

    def dst(self, dt):
        return self.dst_value

    def __repr__(self):
        return "Bad()"


for offset in (5, 1.5, "x", timedelta(hours=24), timedelta(hours=-24),
               timedelta(hours=-24, microseconds=1), timedelta(hours=23, minutes=59)):
    show(f"utcoffset {offset!r}", lambda: datetime(2024, 1, 1, tzinfo=Bad(offset)).utcoffset())
    show(f"time isoformat {offset!r}", lambda: time(1, tzinfo=Bad(offset)).isoformat())
show("tzname int", lambda: datetime(2024, 1, 1, tzinfo=Bad(name=3)).tzname())
show("tzname None", lambda: datetime(2024, 1, 1, tzinfo=Bad(name=None)).strftime("[%Z]"))
show("dst int", lambda: datetime(2024, 1, 1, tzinfo=Bad(dst=3)).dst())
show("dst range", lambda: datetime(2024, 1, 1, tzinfo=Bad(dst=timedelta(days=1))).dst())
show("str bad", lambda: str(datetime(2024, 1, 1, tzinfo=Bad(3))))
show("hash bad", lambda: hash(datetime(2024, 1, 1, tzinfo=Bad(3))))
show("eq bad", lambda: datetime(2024, 1, 1, tzinfo=Bad(3)) == a)
show("fromutc no dst", lambda: datetime(2024, 1, 1, tzinfo=timezone.utc).astimezone(Bad(timedelta(0))))
show("fromutc no offset", lambda: datetime(2024, 1, 1, tzinfo=timezone.utc).astimezone(Bad()))
show("fromutc other", lambda: plus2.fromutc(datetime(2024, 1, 1, tzinfo=minus3)))
show("fromutc naive", lambda: plus2.fromutc(datetime(2024, 1, 1)))
show("fromutc date", lambda: plus2.fromutc(date(2024, 1, 1)))
print(plus2.fromutc(datetime(2024, 1, 1, tzinfo=plus2)))
show("overflow", lambda: datetime(9999, 12, 31, 23, tzinfo=minus3).astimezone(timezone.utc))
show("tzinfo int", lambda: datetime(2024, 1, 1, tzinfo=5))
show("time tzinfo str", lambda: time(1, tzinfo="x"))
show("replace bad", lambda: a.replace(tzinfo=3))


# A zone whose methods raise, and one with a custom fromutc.
class Raising(tzinfo):
    def utcoffset(self, dt):
        raise KeyError("no offset")


class Shifted(Fixed):
    def fromutc(self, dt):
        return "shifted"


show("raising", lambda: datetime(2024, 1, 1, tzinfo=Raising()).isoformat())
show("raising repr", lambda: repr(datetime(2024, 1, 1, tzinfo=Raising())).split(" object")[0])
show("custom fromutc", lambda: a.astimezone(Shifted(1)))
show("custom fromutc timestamp", lambda: datetime.fromtimestamp(0, Shifted(1)))


# Answers of subclasses of timedelta and str are kept as they are; a zone without methods.
class TD(timedelta):
    pass


class S(str):
    pass


class Sub(tzinfo):
    def utcoffset(self, dt):
        return TD(hours=2)

    def dst(self, dt):
        return TD(0)

    def tzname(self, dt):
        return S("zz")


s = datetime(2024, 1, 1, tzinfo=Sub())
print(s, type(s.utcoffset()).__name__, type(s.tzname()).__name__, type(s.dst()).__name__)
print(s.astimezone(timezone.utc), s.strftime("%z %Z"))


class Empty(tzinfo):
    pass


e = Empty()
show("empty str", lambda: str(datetime(2024, 1, 1, tzinfo=e)))
show("empty astimezone", lambda: datetime(2024, 1, 1, tzinfo=e).astimezone(timezone.utc))
show("to empty", lambda: datetime(2024, 1, 1, tzinfo=timezone.utc).astimezone(e))
show("empty same zone", lambda: datetime(2024, 1, 2, tzinfo=e) - datetime(2024, 1, 1, tzinfo=e))
show("empty two zones", lambda: datetime(2024, 1, 1, tzinfo=e) == datetime(2024, 1, 1, tzinfo=Empty()))
show("subclass timezone", lambda: type("T", (timezone,), {}))

# Copies: a deep copy holds a copy of the zone, made as tzinfo.__reduce__ makes it; a shallow
# one holds the zone itself.
import copy

show("deepcopy of a zone that needs arguments", lambda: copy.deepcopy(a))
later = datetime(2024, 11, 3, 1, 30, tzinfo=east)
deep = copy.deepcopy(later)
print(deep.tzinfo is east, type(deep.tzinfo).__name__, deep == later, copy.copy(a).tzinfo is plus2)
pair = copy.deepcopy([later, later.timetz()])
print(pair[0].tzinfo is pair[1].tzinfo, pair[1].tzinfo is east, pair[1])


class Args(Fixed):
    def __getinitargs__(self):
        return (self.hours, self.name)


held = copy.deepcopy(time(1, tzinfo=Args(4, "A4")))
print(held, held.tzname(), held.tzinfo.dst_value, copy.deepcopy(Args(1)).name)
