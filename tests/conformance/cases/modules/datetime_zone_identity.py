# timezone objects made apart are separate objects: identity, fromutc's check and the
# zones values hold.
from datetime import datetime, timedelta, timezone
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
