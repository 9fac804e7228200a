# isocalendar() gives a tuple with its items named, not a named tuple.
import copy
import datetime

c = datetime.date(2024, 1, 1).isocalendar()
print(repr(c), str(c), c.year, c.week, c.weekday)
print(type(c), type(c).__name__, type(c).__module__, isinstance(c, tuple))
for name in ("_asdict", "_fields", "_replace", "_make", "count", "index"):
    print(name, hasattr(c, name))
print(c == (2024, 1, 1), c[1:], c + (4,), len(c), hash(c) == hash((2024, 1, 1)))
print(copy.copy(c), copy.deepcopy(c), c.__reduce__())
try:
    c.year = 3
except AttributeError:
    print("read-only")
year, week, weekday = datetime.datetime(2020, 5, 17, 3).isocalendar()
print(year, week, weekday, datetime.datetime(2020, 5, 17, 3).isocalendar())
