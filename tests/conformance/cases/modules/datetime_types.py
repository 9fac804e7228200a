# The datetime and re classes are the types of their values, and print as classes.
import datetime, re, collections, array, decimal
from datetime import date, datetime as DT, time, timedelta, timezone
d = date(2024, 1, 1)
print(type(d) is date, type(DT(2024,1,1)) is DT, type(time()) is time, type(timedelta()) is timedelta, type(timezone.utc) is timezone)
print(type(d), type(DT(2024,1,1)), date, DT, collections.deque, array.array, array.ArrayType, decimal.Decimal, re.Pattern, type(re.compile('a')) is re.Pattern, type(re.match('a','a')) is re.Match)
print(type(d).__name__, type(d).__module__, type(d)(2020, 2, 3), type(d) == date, isinstance(d, type(d)), type(DT(2024,1,1)) is date, [type(x).__name__ for x in (d, timedelta(1))])
print(str(type(d)), repr(type(re.compile('x'))), issubclass(DT, date))
