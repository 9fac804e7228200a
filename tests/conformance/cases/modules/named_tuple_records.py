# The named-tuple records module functions return: their reprs, type names, fields by name and
# by position, and tuple behaviour.
import datetime
import decimal
import functools

d = datetime.date(2024, 1, 1).isocalendar()
t = datetime.datetime(2024, 5, 6, 7, 8, 9).timetuple()
c = functools.lru_cache(lambda x: x).cache_info()
x = decimal.Decimal('-12.5').as_tuple()
for r in (d, t, c, x):
    print(r, type(r).__name__, type(r).__qualname__, type(r).__module__, repr(type(r)))
    print(r[0], r[-1], len(r), r[1:], isinstance(r, tuple), r == tuple(r), hash(r) == hash(tuple(r)))
print(d.week, t.tm_hour, c.maxsize, x.digits, c._fields, x._asdict())
year, week, day = d
print(year, week, day, sorted([d, (2023, 60, 1)]), x + (0,))
try:
    d.foo
except AttributeError as e:
    print(e)
