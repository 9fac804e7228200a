# strptime reads back what strftime wrote, on a fixed pseudo-random table of formats, datetimes
# and zones; a zone named by %Z keeps that name.
import datetime as D
seed = 21
def rnd(n):
    global seed
    seed = (seed * 1103515245 + 12345) % 2**31
    return seed % n
dirs = ["%Y", "%m", "%d", "%H", "%M", "%S", "%f", "%z", "%j", "%a", "%A", "%b", "%B", "%p", "%I", "%y", "%U", "%W", "%w", "%G", "%V", "%u", "%%", "-", " ", ":", "T", "%Z", "%c", "%x", "%X"]
zones = [None, D.timezone.utc, D.timezone(D.timedelta(hours=-3, minutes=-30)), D.timezone(D.timedelta(seconds=5, microseconds=7))]
for i in range(300):
    fmt = "".join(dirs[rnd(len(dirs))] for _ in range(1 + rnd(6)))
    d = D.datetime(1 + rnd(9999), 1 + rnd(12), 1 + rnd(28), rnd(24), rnd(60), rnd(60), rnd(10**6), tzinfo=zones[rnd(4)])
    text = d.strftime(fmt)
    try:
        r = repr(D.datetime.strptime(text, fmt))
    except Exception as e:
        r = type(e).__name__ + " " + str(e)
    print(repr(fmt), repr(text), r)
for t, f in [("UTC", "%Z"), ("gmt +0100", "%Z %z"), ("+0100 GMT", "%z %Z")]:
    print(repr(D.datetime.strptime(t, f)))
