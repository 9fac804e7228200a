"""Arrays through a snapshot: blobs keep every item as its value, and 'u' arrays whose units are
no character (after byteswap or frombytes) come back as they were."""

import json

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


# Arrays of every code with the items a blob writes as values: a big 'Q' item, 'f' items that
# are already single precision, a 'u' character beyond the BMP and a 'u' unit held as its int.
def array_entry(code, *items):
    return {"Array": {"typecode": code, "items": list(items)}}


ARRAY_VARIABLES = {"variables": {
    "a": {"List": [array_entry(code, {"Int": 1}, {"Int": 0}) for code in "bBhHiIlLqQ"] + [
        array_entry("d", {"Float": 1.0}, {"Float": 0.0}),
        array_entry("b", {"Int": -128}),
        array_entry("Q", {"BigInt": [1, [4294967295, 4294967295]]}),
        array_entry("f", {"Float": 0.10000000149011612}, {"Float": -2.5}),
        array_entry("u", {"String": "h"}, {"String": "\U0001F600"}),
        array_entry("i")]},
    "array": {"ModuleFunction": {"module": "array", "name": "array"}},
    "w": array_entry("u", {"Int": 1744830464})}, "classes": {}}
EXPECTED_ARRAYS = (" ".join(f"array('{code}', [1, 0])" for code in "bBhHiIlLqQ")
                   + " array('d', [1.0, 0.0]) array('b', [-128]) array('Q', [18446744073709551615])"
                   " array('f', [0.10000000149011612, -2.5]) array('u', 'h\U0001F600') array('i')\n"
                   "b'\\x00\\x00\\x00h' [1, 1, 2, 2, 4, 4, 8, 8, 8, 8, 8, 1, 8, 4, 4, 4]\n")


def test_a_blob_of_arrays_imports_and_exports_unchanged():
    blob = b"\x10\x00\x00\x00" + json.dumps(ARRAY_VARIABLES, separators=(",", ":"), ensure_ascii=False).encode()
    interp = quorvane.Interpreter()
    interp.import_state(blob)
    result = interp.execute("print(*a)\nprint(w.tobytes(), [x.itemsize for x in a])")
    assert result.stdout == EXPECTED_ARRAYS
    assert interp.export_state() == blob
