# timezone.fromutc, items with __float__ or __index__ in float arrays, the keyword errors of
# json.dumps and json.loads, and struct's helpers kept private.
import array
import json
import struct
from datetime import datetime, timedelta, timezone

tz = timezone(timedelta(hours=2), "X")
print(tz.fromutc(datetime(2020, 1, 1, 23, 30, tzinfo=tz)), timezone.utc.fromutc(datetime(2020, 1, 1, tzinfo=timezone.utc)))
west = timezone(-timedelta(hours=5))
print(west.fromutc(datetime(2020, 1, 1, 2, tzinfo=west)), west.fromutc(datetime(2020, 1, 1, 2, 0, 0, 5, tzinfo=west, fold=1)))
for call in [lambda: tz.fromutc(datetime(2020, 1, 1)), lambda: tz.fromutc(datetime(2020, 1, 1, tzinfo=timezone.utc)),
             lambda: tz.fromutc(5), lambda: tz.fromutc(), lambda: tz.fromutc(datetime(9999, 12, 31, 23, tzinfo=tz))]:
    try:
        print(call())
    except (TypeError, ValueError, OverflowError) as e:
        print(type(e).__name__, e)


class F:
    def __float__(self):
        return 2.5


class I:
    def __index__(self):
        return 7


class Bad:
    def __float__(self):
        return "x"


print(array.array("d", [F(), I(), 1, True]), array.array("f", [F(), I()]), array.array("i", [I()]))
a = array.array("d")
a.append(F())
a[0:0] = array.array("d", [I()])
print(a)
for call in [lambda: array.array("d", [Bad()]), lambda: array.array("d", [object()]), lambda: array.array("i", [F()])]:
    try:
        print(call())
    except TypeError as e:
        print(type(e).__name__, e)
for call in [lambda: json.dumps(1, foo=2), lambda: json.dumps(1, foo=1, indent=2), lambda: json.dumps(1, 2),
             lambda: json.dumps(), lambda: json.loads("1", foo=2), lambda: json.loads("1", 2), lambda: json.loads()]:
    try:
        print(call())
    except TypeError as e:
        print(type(e).__name__, e)
print(hasattr(struct, "_struct_format"), struct.Struct("<i").size, struct.Struct(format=b">h").format)
try:
    struct.Struct()
except TypeError as e:
    print(e)
import datetime
print(datetime.UTC, datetime.UTC is datetime.timezone.utc or datetime.UTC == datetime.timezone.utc)
