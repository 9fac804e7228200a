# A missing attribute of a class is refused as CPython's type objects refuse it, the class named
# as its type name (with the module for C types); a generic alias refuses as its origin, and an
# Enum class with the name alone (EnumType.__getattr__).
import collections
import datetime
import decimal
import enum
import fractions
import itertools
import json
import struct


class K:
    pass


class G(list):
    pass


class Color(enum.Enum):
    RED = 1


values = [K, G, G[int], Color, list, list[int], int, type, object, bool, range, str, KeyError,
          ValueError, BaseException, decimal.Decimal, decimal.Context, decimal.InvalidOperation,
          struct.Struct, json.JSONDecodeError, fractions.Fraction, datetime.date,
          datetime.timezone, itertools.chain, itertools.islice, collections.deque,
          collections.deque[int], collections.OrderedDict, collections.Counter,
          collections.ChainMap, collections.ChainMap[str, int], dict[str, int],
          tuple[int, ...], type[int], int | str]
for v in values:
    try:
        print(v.nope)
    except AttributeError as e:
        print(repr(e))
    print(getattr(v, "nope", "default"), hasattr(v, "nope"))

for f in (lambda: Color.__nope__, lambda: delattr(Color, "nope"), lambda: delattr(K, "nope"),
          lambda: Color.RED.nope):
    try:
        print(f())
    except AttributeError as e:
        print(repr(e))
