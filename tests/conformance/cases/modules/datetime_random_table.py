# datetime arithmetic, text, zones and conversions on a fixed pseudo-random table of aware and
# naive datetimes, zones with a fraction of a second among them.
import datetime as D
seed = 7
def rnd(n):
    global seed
    seed = (seed * 1103515245 + 12345) % 2**31
    return seed % n
zones = [None, D.timezone.utc, D.timezone(D.timedelta(hours=5, minutes=30)), D.timezone(-D.timedelta(hours=11), "W"),
         D.timezone(D.timedelta(seconds=1, microseconds=250))]
for i in range(60):
    d = D.datetime(1 + rnd(9999), 1 + rnd(12), 1 + rnd(28), rnd(24), rnd(60), rnd(60), rnd(10**6) if rnd(2) else 0,
                   tzinfo=zones[rnd(len(zones))], fold=rnd(2))
    td = D.timedelta(days=rnd(2000) - 1000, seconds=rnd(86400), microseconds=rnd(10**6))
    r = []
    for f in (lambda: d + td, lambda: d - td, lambda: d.isoformat(), lambda: d.strftime("%Y-%m-%d %H:%M:%S.%f %z %Z %j %U %W %a %b"),
              lambda: d.astimezone(zones[1 + rnd(4)]), lambda: d.timestamp() if d.tzinfo else d.toordinal(), lambda: d.isocalendar(),
              lambda: D.datetime.fromisoformat(d.isoformat()) == d, lambda: hash(d) == hash(d.replace(fold=1 - d.fold)),
              lambda: d.replace(tzinfo=None) - D.datetime(2000, 1, 1), lambda: td * 1.5, lambda: td // 7, lambda: str(-td)):
        try: r.append(repr(f()))
        except Exception as e: r.append(type(e).__name__ + " " + str(e))
    print(" | ".join(r))
