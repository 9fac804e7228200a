# Classes deriving from date, datetime and timedelta: text forms, arithmetic keeping the class, formatting.
from datetime import date, datetime, timedelta, time
class D(date):
    def label(self):
        return f"D:{self.year}"
class DT(datetime):
    pass
class TD(timedelta):
    pass
d = D(2024, 1, 2)
print(d, repr(d), d.label(), d.year, isinstance(d, date), type(d).__name__, d.isoformat(), d.weekday())
print(d + timedelta(days=1), type(d + timedelta(days=1)).__name__, d - date(2024, 1, 1), d == date(2024, 1, 2), d < date(2025, 1, 1), hash(d) == hash(date(2024, 1, 2)))
x = DT(2024, 1, 2, 3)
print(x, x.hour, x.date(), type(x).__name__, isinstance(x, date), x.strftime("%Y"), x - datetime(2024, 1, 1))
t = TD(hours=1)
print(t, t.total_seconds(), type(t).__name__, t * 2, type(t * 2).__name__)
print(f"{d:%Y/%m}", str(d), sorted([D(2024, 3, 1), D(2024, 1, 1)]))
print(timedelta(days=1) + d, type(timedelta(days=1) + d).__name__, type(x + timedelta(hours=1)).__name__, x + timedelta(hours=1))
