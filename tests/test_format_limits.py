"""The width and precision limit of every formatter: a valid format text past it is refused
before its text is made, whichever way the value is formatted."""

import pytest

import quorvane
from conftest import run


@pytest.mark.parametrize(
    "code, message",
    [
        ("format(1, '20000')", "format width 20000 exceeds maximum (10000)"),
        ("format('a', '<20000')", "format width 20000 exceeds maximum (10000)"),
        ("format(1.5, '.20000f')", "format precision 20000 exceeds maximum (10000)"),
        ("format(2.5, '20000%')", "format width 20000 exceeds maximum (10000)"),
        ("format(1j, '20000')", "format width 20000 exceeds maximum (10000)"),
        ("format(65, '20000c')", "format width 20000 exceeds maximum (10000)"),
        ("format(7, '20000e')", "format width 20000 exceeds maximum (10000)"),
        ("from decimal import Decimal\nformat(Decimal(1), '.20000f')",
         "format precision 20000 exceeds maximum (10000)"),
        ("w = 20000\nx = f'{1:{w}}'", "format width 20000 exceeds maximum (10000)"),
        ("def f(x):\n    return f'{x:20000}'\nfor v in [1, 1.5, 'a']:\n    f(v)",
         "format width 20000 exceeds maximum (10000)"),
        ("'{:20000}'.format(1)", "format width 20000 exceeds maximum (10000)"),
        ("'%20000d' % 1", "format width 20000 exceeds maximum (10000)"),
        ("'%*s' % (20000, 'a')", "format width 20000 exceeds maximum (10000)"),
        ("'%.*f' % (20000, 1.5)", "format precision 20000 exceeds maximum (10000)"),
        ("b'%20000b' % b'x'", "format width 20000 exceeds maximum (10000)"),
    ],
)
def test_width_and_precision_past_the_limit_are_refused(code, message):
    result = run(code)
    assert isinstance(result.error, quorvane.LimitExceededError), result.error
    assert message in str(result.error)
