# Implementations registered for the classes of the modules are chosen for their values and
# for the values of their subclasses.
import collections
import datetime
import decimal
import fractions
import functools


@functools.singledispatch
def kind(x):
    return 'default'


for cls in (datetime.date, datetime.time, datetime.timedelta, datetime.timezone,
            decimal.Decimal, fractions.Fraction, collections.deque):
    kind.register(cls, lambda x, name=cls.__name__: name)


class Day(datetime.date):
    pass


values = [datetime.date(2024, 1, 1), datetime.datetime(2024, 1, 1), Day(2024, 1, 1),
          datetime.time(1), datetime.timedelta(1), datetime.timezone.utc,
          decimal.Decimal(1), fractions.Fraction(1, 3), collections.deque(), 1]
print([kind(v) for v in values])
print(kind.dispatch(datetime.datetime)(None), kind.dispatch(Day)(None))
