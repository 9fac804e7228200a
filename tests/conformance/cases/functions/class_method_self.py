# The class methods of builtin and library types are bound to their class (__self__), and a
# static one (maketrans) to nothing; a library class method is qualified by its class.
import functools, fractions, decimal, datetime, collections
for m in [fractions.Fraction.from_float, fractions.Fraction.from_decimal, decimal.Decimal.from_float, datetime.date.fromisoformat,
          datetime.datetime.fromisoformat, datetime.date.fromordinal, datetime.datetime.combine, datetime.datetime.strptime,
          collections.OrderedDict.fromkeys, collections.Counter.fromkeys, collections.deque.__class_getitem__, dict.fromkeys, int.from_bytes, bytes.fromhex, bytearray.fromhex,
          float.fromhex, str.maketrans, bytes.maketrans, datetime.date.fromisocalendar, datetime.datetime.utcfromtimestamp, dict.__class_getitem__, list.__class_getitem__]:
    try:
        print(m.__qualname__, type(m).__name__, m.__self__, m.__name__)
    except Exception as e:
        print(getattr(m, '__qualname__', '?'), 'error', type(e).__name__, e)
class F(fractions.Fraction): pass
print(F.from_float.__self__, F.from_float(0.5), type(F.from_float(0.5)).__name__)
class D(dict): pass
print(D.fromkeys.__self__, type(D.fromkeys('a')).__name__)
