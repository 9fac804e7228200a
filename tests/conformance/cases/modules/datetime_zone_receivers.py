# What a script zone's methods receive, how often an aware value asks its zone for a hash, and
# timezone identity however many zones are made.
from datetime import datetime, time, timedelta, timezone, tzinfo

calls = []


class Zone(tzinfo):
    def __init__(self, hours):
        self.hours = hours

    def utcoffset(self, dt):
        calls.append(type(dt).__name__)
        return timedelta(hours=self.hours)


class D(datetime):
    pass


def show(label, action):
    calls.clear()
    try:
        result = action()
    except Exception as e:
        result = f"{type(e).__name__}: {e}"
    print(label, result, calls)


d = D(2024, 1, 1, tzinfo=Zone(1))
e = D(2024, 1, 2, tzinfo=Zone(2))
plain = datetime(2024, 1, 1, tzinfo=Zone(3))
folded = D(2024, 1, 1, fold=1, tzinfo=Zone(1))
show("hash subclass", lambda: (hash(d) == hash(d), hash(d) == hash(d)))
show("hash again", lambda: hash(d) == hash(d))
show("hash plain", lambda: (hash(plain) == hash(plain), hash(plain) == hash(plain)))
show("hash folded", lambda: (hash(folded) == hash(folded), folded.fold))
show("hash time", lambda: hash(time(1, tzinfo=Zone(1))) == hash(time(0, tzinfo=timezone.utc)))
show("eq", lambda: d == e)
show("lt", lambda: d < e)
show("sub", lambda: e - d)
show("sub mixed", lambda: e - plain)
show("sub reflected", lambda: plain - e)
show("dict key", lambda: {d: 1}[d])
show("copy hash", lambda: hash(d.replace(hour=1)) == hash(d.replace(hour=1)))

made = timezone(timedelta(hours=1))
same = 0
for i in range(140_000):
    if timezone(timedelta(hours=1)) is made:
        same += 1
print("timezones sharing an identity", same)
held = datetime(2024, 1, 1, tzinfo=made)
print(held.tzinfo is made, held.astimezone(made) is held, held.astimezone(timezone(timedelta(hours=1))) is held)
print(made.fromutc(datetime(2024, 1, 1, tzinfo=made)))
try:
    made.fromutc(datetime(2024, 1, 1, tzinfo=timezone(timedelta(hours=1))))
except ValueError as e:
    print("ValueError", e)
fraction = timezone(timedelta(hours=1, microseconds=5))
t = time(1, tzinfo=fraction)
print(t, t.tzinfo is fraction, t.utcoffset(), hash(t) == hash(time(1, tzinfo=fraction)))


class Naive(tzinfo):
    def utcoffset(self, dt):
        calls.append("naive")
        return None


n = datetime(2024, 1, 1, tzinfo=Naive())
nt = time(1, tzinfo=Naive())
show("hash naive zone", lambda: (hash(n) == hash(n), hash(nt) == hash(nt)))
