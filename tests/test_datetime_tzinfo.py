"""Zones a script derives from datetime.tzinfo: what they do, and where they are refused."""

import pytest

from quorvane import Interpreter

ZONE = """
from datetime import datetime, time, timedelta, timezone, tzinfo

class Zone(tzinfo):
    def __init__(self, hours):
        self.hours = hours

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


@pytest.mark.parametrize("use", [
    "datetime(2024, 1, 1, tzinfo=z)",
    "time(7, tzinfo=z)",
    "datetime(2024, 1, 1).replace(tzinfo=z)",
    "datetime(2024, 1, 1, tzinfo=timezone.utc).astimezone(z)",
    "datetime.combine(datetime(2024, 1, 1), time(7), z)",
])
def test_values_do_not_hold_a_script_zone(use):
    interp = Interpreter()
    run(interp, ZONE)
    result = interp.execute(f"v = {use}")
    assert result.error is not None
    assert str(result.error).startswith(
        "TypeError: a time or datetime cannot hold a tzinfo of class 'Zone': "
        "only datetime.timezone zones are supported")


def test_script_zone_survives_a_snapshot():
    source = Interpreter()
    run(source, ZONE)
    target = Interpreter()
    target.import_state(source.export_state())
    out = run(target, "print(z.utcoffset(None), z.tzname(None), isinstance(z, tzinfo), z.hours)")
    assert out == "2:00:00 Z True 2\n"
