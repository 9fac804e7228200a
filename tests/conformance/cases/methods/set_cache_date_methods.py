# set and frozenset, lru_cache, Template and date/datetime/time methods with their argument errors.
import functools, string
from datetime import date, datetime, time, timedelta, timezone
def t(f):
    try: print(repr(f()))
    except Exception as e: print(type(e).__name__, e)
s = {1, 2, 3}; fs = frozenset([2, 3, 4])
t(lambda: s.union([5], (6,))); t(lambda: s.intersection([2], [2, 3])); t(lambda: s.difference()); t(lambda: fs.symmetric_difference([4, 9])); t(lambda: s.issuperset([1])); t(lambda: fs.copy() is fs)
t(lambda: s.intersection_update(1)); t(lambda: s.pop()); t(lambda: s.symmetric_difference_update([[1]])); t(lambda: s | [1]); t(lambda: s.union(x=1)); t(lambda: frozenset([1]).union([2]))
@functools.lru_cache(maxsize=2)
def f(x): return x * 2
f(1); f(1); f(2); f(3)
t(lambda: f.cache_info()); t(lambda: f.cache_clear()); t(lambda: f.cache_info()); t(lambda: f.cache_info(1)); t(lambda: f.__wrapped__(4)); t(lambda: f.cache_parameters())
@functools.singledispatch
def g(x): return 'base'
@g.register
def _(x: int): return 'int'
t(lambda: g(1)); t(lambda: g('a')); t(lambda: g.register(1))
T = string.Template('$a ${b} $$')
t(lambda: T.substitute(a=1, b=2)); t(lambda: T.substitute({'a': 1})); t(lambda: T.safe_substitute(a=1)); t(lambda: string.Template('$').substitute())
t(lambda: T.substitute({'a': 1}, b=3)); t(lambda: T.substitute(1, 2))
d = date(2020, 2, 29); dt = datetime(2020, 2, 29, 13, 5, 6, 7, tzinfo=timezone(timedelta(hours=-3)))
t(lambda: d.replace(year=2021)); t(lambda: d.replace(month=13)); t(lambda: d.weekday()); t(lambda: d.isoweekday()); t(lambda: d.toordinal()); t(lambda: d.ctime()); t(lambda: d.strftime('%Y %U %W %j %a %b %%')); t(lambda: d.timetuple())
t(lambda: dt.isoformat()); t(lambda: dt.isoformat(' ', 'minutes')); t(lambda: dt.isoformat(timespec='bogus')); t(lambda: dt.utcoffset()); t(lambda: dt.tzname()); t(lambda: dt.astimezone(timezone.utc)); t(lambda: dt.date()); t(lambda: dt.time())
t(lambda: dt.replace(tzinfo=None)); t(lambda: dt.timestamp()); t(lambda: dt.strftime('%H:%M:%S.%f %z %Z %I %p')); t(lambda: dt.utctimetuple()); t(lambda: dt.dst())
t(lambda: time(1, 2, 3, 4).isoformat('milliseconds')); t(lambda: time(1, 2).replace(hour=25)); t(lambda: time(1).strftime('%H %M')); t(lambda: timedelta(days=1, seconds=5).total_seconds()); t(lambda: timedelta(1) / timedelta(hours=5))
t(lambda: timezone.utc.utcoffset(None)); t(lambda: timezone(timedelta(hours=5)).tzname(None)); t(lambda: d.isoformat()); t(lambda: d.__format__('%d/%m'))
t(lambda: datetime(2020, 1, 1).astimezone(timezone(timedelta(hours=2)))); t(lambda: dt.astimezone(1)); t(lambda: datetime(1, 1, 1, tzinfo=timezone.utc).astimezone(timezone(timedelta(hours=-1))))
