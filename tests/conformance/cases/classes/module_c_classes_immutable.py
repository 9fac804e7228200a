# The classes CPython writes in C refuse attribute assignment with its TypeError.
import array
import collections
import datetime
import decimal
import io

for cls in (decimal.Decimal, collections.OrderedDict, collections.deque,
            collections.defaultdict, datetime.date, datetime.datetime, datetime.timedelta,
            io.StringIO, array.array):
    for name in ("__repr__", "extra"):
        try:
            setattr(cls, name, lambda self: "patched")
            print(cls.__name__, name, "set")
        except TypeError as e:
            print(e)
try:
    decimal.Decimal.__str__ = str
except TypeError as e:
    print(type(e).__name__, e)
print(repr(decimal.Decimal("1.5")), collections.deque([1]))
