# Class methods and class attributes read through values and subclass instances.
from datetime import date, datetime, time, timedelta
class D(date): pass
print(date(2024,1,2).fromordinal(5), datetime(2024,1,1).combine(date(2024,1,1), datetime(2024,1,1,5).time()))
print(repr(D(2024, 1, 2).fromordinal(5)), date(2024,1,1).max, time(1).resolution, timedelta(1).max, datetime(2024,1,1).strptime('2024', '%Y'))
print(repr(D(2024,1,1).max), time(1).fromisoformat('01:02'))
try:
    date(2024,1,1).combine
except AttributeError as e:
    print(e)
