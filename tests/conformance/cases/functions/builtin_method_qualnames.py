# The __qualname__ of methods the library's types define: the type's own qualified name without
# its module, and for Fraction's arithmetic the functions _operator_fallbacks makes inside it.
import collections
import datetime
import decimal
import fractions

F = fractions.Fraction
for name in ["__add__", "__radd__", "__sub__", "__rsub__", "__mul__", "__rtruediv__",
             "__floordiv__", "__rmod__", "__divmod__", "__rdivmod__", "__pow__", "__rpow__",
             "__eq__", "limit_denominator"]:
    print(name, getattr(F, name).__name__, getattr(F, name).__qualname__,
          getattr(F(1, 2), name).__qualname__)
print(collections.deque().append.__qualname__, collections.deque.append.__qualname__)
print(collections.OrderedDict.move_to_end.__qualname__, collections.Counter().most_common.__qualname__)
print(datetime.timezone.utc.utcoffset.__qualname__, datetime.date(2020, 1, 2).isoformat.__qualname__)
print(decimal.Decimal(1).quantize.__qualname__, decimal.Decimal.quantize.__qualname__)
print((1).bit_length.__qualname__, {}.keys.__qualname__, "".join.__qualname__, [].append.__qualname__)
