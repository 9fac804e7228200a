from datetime import date, datetime, time, timedelta, timezone

cet = timezone(timedelta(hours=1), "CET")
print(repr(cet), str(cet), cet.tzname(None), cet.utcoffset(None))
print(repr(timezone(timedelta(0), "UTC")), repr(timezone(timedelta(0), "")), repr(str(timezone(timedelta(0), ""))))
print(repr(timezone(timedelta(hours=-5), "it's")), repr(timezone(timedelta(0), name="Z\u00e9")))
print(cet == timezone(timedelta(hours=1)), hash(cet) == hash(timezone(timedelta(hours=1))))
print(cet == timezone(timedelta(hours=1), "other"), len({cet, timezone(timedelta(hours=1))}))

d = datetime(2024, 1, 2, 3, 4, tzinfo=cet)
print(repr(d), d.tzname(), d.strftime("%Z %z"), str(d), repr(d.tzinfo))
print(repr(d + timedelta(days=1)), repr(d - timedelta(hours=30)))
print(repr(d.timetz()), d.timetz().tzname(), repr(d.time()))
print(repr(d.replace(hour=5)), repr(d.replace(tzinfo=None)), repr(d.replace(tzinfo=timezone.utc)))
print(repr(datetime(2024, 1, 2, 12, tzinfo=timezone.utc).astimezone(cet)))
print(repr(datetime.combine(date(2024, 5, 6), time(7, 8, tzinfo=cet))))
print(repr(datetime.combine(date(2024, 5, 6), time(7, 8), tzinfo=cet)))
print(d == datetime(2024, 1, 2, 2, 4, tzinfo=timezone.utc), d - datetime(2024, 1, 2, tzinfo=timezone.utc))

t = time(10, 30, tzinfo=timezone(timedelta(hours=-3, minutes=-30), "NST"))
print(repr(t), t.tzname(), t.strftime("%H:%M %Z"), str(t), repr(t.replace(minute=0)))
print(f"{d:%Y-%m-%d %Z}", format(t, "%Z"))
print(repr(datetime.fromtimestamp(0, cet)), repr(datetime.fromtimestamp(86400, tz=cet).tzname()))

# Zones with one offset and different names: the instants compare and hash alike.
a, b = timezone(timedelta(hours=1), "A"), timezone(timedelta(hours=1), "B")
d1, d2 = datetime(2024, 1, 1, tzinfo=a), datetime(2024, 1, 1, tzinfo=b)
print(d1 == d2, hash(d1) == hash(d2), len({d1, d2}), d1 < d2 + timedelta(1), d1 - d2, {a: 1}[b])
print(time(1, tzinfo=a) == time(1, tzinfo=b), sorted([d2, d1])[0].tzname(), d1.isoformat())
print(repr(datetime.combine(d1, d1.timetz())), repr(d1.replace(tzinfo=b).tzinfo), format(a), f"{a!r:.30}")

for bad in [None, 5, b"x"]:
    try:
        timezone(timedelta(0), bad)
    except TypeError as e:
        print("TypeError", e)
