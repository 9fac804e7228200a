"""Zones a script derives from datetime.tzinfo: what they do, and where they are refused."""

import pytest

from quorvane import Config, Interpreter

ZONE = """
from datetime import datetime, time, timedelta, timezone, tzinfo

class Zone(tzinfo):
    def __init__(self, hours):
        self.hours = hours

    def __eq__(self, other):
        return self.hours == other.hours

    __hash__ = None

    def utcoffset(self, dt):
        return timedelta(hours=self.hours)

    def tzname(self, dt):
        return "Z"

z = Zone(2)
"""


def run(interp, code):
    result = interp.execute(code)
    assert result.error is None, result.error
    return result.stdout


@pytest.mark.parametrize("use, shown", [
    ("datetime(2024, 1, 1, tzinfo=z)", "2024-01-01 00:00:00+02:00"),
    ("time(7, tzinfo=z)", "07:00:00+02:00"),
    ("datetime(2024, 1, 1).replace(tzinfo=z)", "2024-01-01 00:00:00+02:00"),
    ("datetime(2024, 1, 1, tzinfo=timezone.utc).astimezone(z)", "2024-01-01 02:00:00+02:00"),
    ("datetime.combine(datetime(2024, 1, 1), time(7), z)", "2024-01-01 07:00:00+02:00"),
])
def test_values_hold_a_script_zone(use, shown):
    interp = Interpreter()
    run(interp, ZONE + "z.dst = lambda dt: timedelta(0)\n")
    assert run(interp, f"v = {use}\nprint(v, v.tzinfo is z, v.tzname())") == f"{shown} True Z\n"


# Values holding one zone object, a copy of it, timezones and naive values, with their own
# comparisons, written out and read back into another interpreter.
HELD = ZONE + """
import copy
a = datetime(2024, 5, 6, 7, 8, 9, 10, tzinfo=z)
b = a.replace(fold=1)
t = time(23, 30, tzinfo=z)
pair = (a, a + timedelta(hours=1))
other = datetime(2024, 5, 6, 5, 8, 9, 10, tzinfo=timezone.utc)
# Hashed while the snapshot is read, when no user code runs.
keyed = {a: 1, (t, 2): 2}
group = {a, t, other}
"""
CHECK = """
print(a, b.fold, t, pair[0].tzinfo == pair[1].tzinfo, a.tzinfo.hours, a == other,
      hash(a) == hash(other), pair[1] - pair[0], t.utcoffset(), isinstance(a.tzinfo, tzinfo))
print(keyed[a], keyed[t, 2], keyed[other], a in group, t in group, len(group))
"""


def test_held_zones_survive_a_snapshot():
    source = Interpreter()
    run(source, HELD)
    expected = run(source, CHECK)
    assert expected == ("2024-05-06 07:08:09.000010+02:00 1 23:30:00+02:00 True 2 True True "
                        "1:00:00 2:00:00 True\n1 2 1 True True 2\n")
    target = Interpreter()
    target.import_state(source.export_state())
    assert run(target, CHECK) == expected
    # The zone read back is a live instance of its class: changing it changes the offsets.
    assert run(target, "a.tzinfo.hours = 5\nprint(a, a.tzinfo is a.tzinfo)") == (
        "2024-05-06 07:08:09.000010+05:00 True\n")


def test_zone_methods_run_under_the_limits():
    interp = Interpreter(config=Config(max_execution_time=1))
    run(interp, ZONE + """
class Slow(tzinfo):
    def utcoffset(self, dt):
        while True:
            pass
""")
    result = interp.execute("str(datetime(2024, 1, 1, tzinfo=Slow()))")
    assert str(result.error).startswith("LimitExceeded")
    result = interp.execute("""
class Deep(tzinfo):
    def utcoffset(self, dt):
        return dt.utcoffset()
datetime(2024, 1, 1, tzinfo=Deep()).utcoffset()
""")
    assert result.error is not None and "RecursionError" in str(result.error)


def test_script_zone_survives_a_snapshot():
    source = Interpreter()
    run(source, ZONE)
    target = Interpreter()
    target.import_state(source.export_state())
    out = run(target, "print(z.utcoffset(None), z.tzname(None), isinstance(z, tzinfo), z.hours)")
    assert out == "2:00:00 Z True 2\n"



def test_zone_objects_live_as_long_as_the_values_holding_them():
    interp = Interpreter(config=Config(max_memory_bytes=4_000_000))
    run(interp, ZONE + "kept = datetime(2024, 1, 1, tzinfo=Zone(3))\n")
    before = interp.accounted_bytes()
    # A new zone per value: each goes with its value, and the account comes back exactly.
    run(interp, """
for i in range(60_000):
    d = datetime(2024, 1, 1, tzinfo=Zone(i % 20))
    t = time(1, tzinfo=timezone(timedelta(hours=1, microseconds=i % 7)))
del d, t, i
""")
    assert interp.accounted_bytes() == before
    # Zones holding the values that hold them are cycles: the collector frees them in time.
    run(interp, """
for i in range(60_000):
    c = Zone(1)
    c.here = datetime(2024, 1, 1, tzinfo=c)
""")
    assert run(interp, "print(kept, kept.tzinfo.hours)") == "2024-01-01 00:00:00+03:00 3\n"
