import datetime
from datetime import timedelta, timezone, tzinfo


class Zone(tzinfo):
    def __init__(self, hours):
        self.hours = hours

    def utcoffset(self, dt):
        return timedelta(hours=self.hours)

    def dst(self, dt):
        return timedelta(0)

    def tzname(self, dt):
        return f"Z{self.hours:+d}"


z = Zone(3)
print(tzinfo, tzinfo.__module__, tzinfo.__qualname__, type(tzinfo).__name__)
print(z.utcoffset(None), z.dst(None), z.tzname(None), repr(z).split(" object")[0])
print(isinstance(z, tzinfo), isinstance(z, timezone), issubclass(Zone, tzinfo))
print(isinstance(timezone.utc, tzinfo), isinstance(timezone(timedelta(hours=2), "X"), tzinfo))
print(issubclass(timezone, tzinfo), issubclass(tzinfo, timezone), isinstance(5, tzinfo))
print(isinstance(datetime.datetime(2020, 1, 1), tzinfo), datetime.tzinfo is tzinfo)

# The base's methods must be overridden.
base = tzinfo()
for name in ("utcoffset", "dst", "tzname"):
    try:
        getattr(base, name)(None)
    except NotImplementedError as e:
        print("NotImplementedError", e)
for arg in (5, datetime.datetime(2020, 1, 1), datetime.datetime(2020, 1, 1, tzinfo=timezone.utc)):
    try:
        z.fromutc(arg)
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)


class Partial(tzinfo):
    pass


try:
    Partial().utcoffset(None)
except NotImplementedError as e:
    print("NotImplementedError", e)
