"""'u' arrays whose units are no character (after byteswap or frombytes) through a snapshot."""

import pytest

import quorvane


def test_units_that_are_no_character_survive_export():
    interp = quorvane.Interpreter()
    setup = "import array\na = array.array('u', 'hi\\U00010000')\na.byteswap()"
    assert interp.execute(setup).error is None
    state = interp.export_state()
    again = quorvane.Interpreter()
    again.import_state(state)
    result = again.execute("a.byteswap()\nprint(a, len(a))")
    assert result.stdout == "array('u', 'hi\U00010000') 3\n"


def test_import_refuses_a_unit_that_is_a_character_held_as_an_int():
    interp = quorvane.Interpreter()
    interp.execute("import array\na = array.array('u', 'h')\na.byteswap()")
    state = interp.export_state()
    unit = str(ord("h") << 24).encode()
    assert unit in state
    broken = state.replace(unit, b"104".rjust(len(unit), b" "))
    with pytest.raises(Exception, match="an item that typecode .u. cannot hold"):
        quorvane.Interpreter().import_state(broken)
