"""Times and datetimes whose tzinfo is a class of the script reach the host with the offset and
name that class answers for them, as fixed-offset datetime.timezone zones."""

import datetime as dt

import pytest

from quorvane import Interpreter, Tool

ZONES = """
import datetime
class Two(datetime.tzinfo):
    def utcoffset(self, d):
        return datetime.timedelta(hours=2)
    def tzname(self, d):
        return 'TWO'
    def dst(self, d):
        return None
class West(datetime.tzinfo):
    def utcoffset(self, d):
        return -datetime.timedelta(hours=3, minutes=30)
    def tzname(self, d):
        return None
class Summer(datetime.tzinfo):
    def utcoffset(self, d):
        return datetime.timedelta(hours=2 if d and d.month in (6, 7, 8) else 1)
    def tzname(self, d):
        return 'S' if d and d.month in (6, 7, 8) else 'W'
class Naive(datetime.tzinfo):
    def utcoffset(self, d):
        return None
class Broken(datetime.tzinfo):
    def utcoffset(self, d):
        raise KeyError('no offset')
"""

TWO = dt.timezone(dt.timedelta(hours=2), "TWO")


@pytest.mark.parametrize("expr, want", [
    ("datetime.datetime(2024, 1, 2, 3, tzinfo=Two())", dt.datetime(2024, 1, 2, 3, tzinfo=TWO)),
    ("datetime.time(5, 6, tzinfo=Two(), fold=1)", dt.time(5, 6, tzinfo=TWO, fold=1)),
    ("datetime.datetime(2024, 1, 2, tzinfo=West())",
     dt.datetime(2024, 1, 2, tzinfo=dt.timezone(-dt.timedelta(hours=3, minutes=30)))),
    # The zone answers for the value it is asked about.
    ("[datetime.datetime(2024, m, 1, tzinfo=Summer()) for m in (1, 7)]",
     [dt.datetime(2024, 1, 1, tzinfo=dt.timezone(dt.timedelta(hours=1), "W")),
      dt.datetime(2024, 7, 1, tzinfo=dt.timezone(dt.timedelta(hours=2), "S"))]),
    ("datetime.time(1, tzinfo=Naive())", dt.time(1)),
])
def test_script_zones_reach_the_host_with_their_offset_and_name(expr, want):
    got = []
    interp = Interpreter(tools={"t": Tool(lambda v: got.append(v))})
    assert interp.execute(ZONES + f"v = {expr}\nt(v=v)").error is None
    value = interp.get_variable("v")
    for host in (value, got[0]):
        assert host == want
        assert repr(host) == repr(want)


def test_a_zone_that_fails_fails_the_conversion():
    interp = Interpreter(tools={"t": Tool(lambda v: v)})
    assert interp.execute(ZONES + "b = datetime.datetime(2024, 1, 2, tzinfo=Broken())").error is None
    with pytest.raises(ValueError, match="KeyError: 'no offset'"):
        interp.get_variable("b")
    error = interp.execute("t(v=b)").error
    assert error is not None and "no offset" in str(error)
