# Class patterns with the datetime classes (and another module class).
import collections
from datetime import date, datetime, time, timedelta


def kind(v):
    match v:
        case datetime(year=y, hour=h):
            return f"datetime {y} {h}"
        case date(year=y, month=m, day=d):
            return f"date {y}-{m}-{d}"
        case time(minute=mi):
            return f"time :{mi}"
        case timedelta(days=d, seconds=s):
            return f"timedelta {d} {s}"
        case collections.deque():
            return "deque"
        case _:
            return "other"


for v in [date(2024, 5, 1), datetime(2024, 5, 1, 3), time(1, 2), timedelta(days=2, seconds=7), collections.deque([1]), 5]:
    print(kind(v))
try:
    match date(2024, 1, 1):
        case date(2024):
            pass
except TypeError as e:
    print("TypeError", e)
