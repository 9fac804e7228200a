# timezone objects made apart are separate objects: identity, fromutc's check and the
# zones values hold.
from datetime import datetime, time, timedelta, timezone
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)
one = timezone(timedelta(hours=1)); same = timezone(timedelta(hours=1)); named = timezone(timedelta(hours=1), "N")
frac = timezone(timedelta(hours=1, microseconds=5))
d = datetime(2024, 1, 1, tzinfo=one)
show("self", lambda: one.fromutc(d))
show("equal other", lambda: same.fromutc(d))
show("named", lambda: named.fromutc(datetime(2024, 1, 1, tzinfo=timezone(timedelta(hours=1), "N"))))
show("named self", lambda: named.fromutc(d.replace(tzinfo=named)))
show("utc", lambda: timezone.utc.fromutc(datetime(2024, 1, 1, tzinfo=timezone(timedelta(0)))))
show("utc named", lambda: timezone.utc.fromutc(datetime(2024, 1, 1, tzinfo=timezone(timedelta(0), "UTC"))))
show("frac", lambda: frac.fromutc(datetime(2024, 1, 1, tzinfo=frac)))
show("frac other", lambda: frac.fromutc(datetime(2024, 1, 1, tzinfo=timezone(timedelta(hours=1, microseconds=5)))))
print(one is same, one == same, d.tzinfo is one, d.tzinfo is same, (d + timedelta(1)).tzinfo is one)
print(d.replace(hour=3).tzinfo is one, d.astimezone(one) is d, d.astimezone(same) == d, d.timetz().tzinfo is one)
print(timezone.utc is timezone(timedelta(0)), timezone.utc is timezone(timedelta(0), "UTC"), {one: 1, same: 2})
print(datetime(2024,1,1,tzinfo=one) == datetime(2024,1,1,tzinfo=same), hash(datetime(2024,1,1,tzinfo=one)) == hash(datetime(2024,1,1,tzinfo=same)))
print(datetime(2024,1,1,tzinfo=one) - datetime(2024,1,1,tzinfo=same), repr(d), str(one))
print(datetime.fromtimestamp(0, one).tzinfo is one, datetime.combine(d, d.timetz()).tzinfo is one)

# Zones the parsers and astimezone() make are separate objects too (timezone.utc for +00:00).
pa = datetime.fromisoformat("2024-01-01T00:00+01:00"); pb = datetime.fromisoformat("2024-01-01T00:00+01:00")
print(pa.tzinfo is pb.tzinfo, pa.tzinfo == pb.tzinfo, pa.tzinfo is pa.tzinfo, (pa + timedelta(1)).tzinfo is pa.tzinfo)
try: print(pb.tzinfo.fromutc(pa))
except Exception as e: print(type(e).__name__, e)
print(pa.tzinfo.fromutc(pa))
c = datetime.strptime("+0100", "%z"); d = datetime.strptime("+0100", "%z")
print(c.tzinfo is d.tzinfo, datetime.strptime("+0000", "%z").tzinfo is timezone.utc)
print(datetime.strptime("UTC+0000", "%Z%z").tzinfo is timezone.utc)
x = datetime(2024, 1, 1).astimezone(); y = datetime(2024, 1, 1).astimezone()
print(x.tzinfo is y.tzinfo, x.tzinfo == y.tzinfo, repr(x.tzinfo))
t = time.fromisoformat("01:00+05:00"); u = time.fromisoformat("01:00+05:00")
print(t.tzinfo is u.tzinfo, time.fromisoformat("01:00Z").tzinfo is timezone.utc)
