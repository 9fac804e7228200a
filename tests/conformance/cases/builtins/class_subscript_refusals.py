# Subscripting a class that is not generic is refused with the class's own name, as CPython's
# "type 'X' is not subscriptable" writes it: C types carry their module, classes written in
# Python do not.
import collections
import datetime
import decimal
import fractions
import json
import struct
import enum


class Plain:
    pass


class Color(enum.Enum):
    RED = 1


classes = [fractions.Fraction, ValueError, KeyError, decimal.Decimal, decimal.Context,
           datetime.date, datetime.timedelta, datetime.timezone, struct.Struct,
           collections.ChainMap, json.JSONDecodeError, int, range, str, bytes, object, Plain,
           Color, len, collections.deque, collections.Counter]
for cls in classes:
    try:
        print(cls[int])
    except Exception as e:
        print(type(e).__name__, e)

# ChainMap is generic, as the other collections classes are.
A = collections.ChainMap[str, int]
print(A, A.__origin__, A.__args__, type(A))
c = A({"a": 1})
print(c, type(c))
print(A == collections.ChainMap[str, int], isinstance(c, collections.ChainMap))
