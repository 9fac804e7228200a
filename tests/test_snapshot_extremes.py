"""What an export and import must not change: values at their types' extremes, the table
layout of sets (deleted slots included), and which names and items are one object, NaNs and
immutable values among them. Each continuation prints the same after the round trip as in
the interpreter that never stopped, and as CPython 3.11 prints it."""

import json
import struct

import pytest

from quorvane import Interpreter, SandboxRuntimeError
from conftest import cpython_stdout
from test_snapshot_shared_state import _continue

HEADER = "import datetime, decimal, fractions, math, struct\n"

# (setup, continuation): the continuation reads what the setup left.
CASES = [
    # Durations past 64 bits of microseconds.
    ("t = datetime.timedelta.max\nu = datetime.timedelta.min\nv = datetime.timedelta(microseconds=2**63)",
     "print(t, u, v, repr(t), t - datetime.timedelta.resolution, -(u + v))"),
    ("d = {datetime.timedelta.max: 'max', datetime.timedelta.min: 'min'}",
     "print(d[datetime.timedelta.max], d[datetime.timedelta.min], sorted(d))"),
    # Dates, times and datetimes at their bounds, with zones at the largest offsets.
    ("a = [datetime.date.min, datetime.date.max, datetime.time.max, datetime.datetime.min,\n"
     "     datetime.datetime.max, datetime.time(23, 59, 59, 999999, fold=1),\n"
     "     datetime.datetime.max.replace(tzinfo=datetime.timezone.max),\n"
     "     datetime.datetime.min.replace(tzinfo=datetime.timezone.min)]",
     "print(a, [x.fold for x in a[2:6]], a[6].utcoffset(), a[7].tzinfo)"),
    # Decimals with the widest exponents, payloads and signs.
    ("xs = [decimal.Decimal('9e999999999999999999'), decimal.Decimal('-1e-999999999999999999'),\n"
     "      decimal.Decimal('NaN123'), decimal.Decimal('-sNaN45'), decimal.Decimal('-0E+5'),\n"
     "      decimal.Decimal('-Infinity'), decimal.Decimal('1' * 120)]",
     "print(xs, [x.as_tuple() for x in xs[:3]])"),
    # Integers, fractions, floats and complex numbers at their edges.
    ("xs = [2**63 - 1, -2**63, 2**63, -2**64 - 1, 10**400, fractions.Fraction(-1, 10**300),\n"
     "      1.7976931348623157e308, 5e-324, -0.0, complex(-0.0, float('inf')),\n"
     "      complex(float('nan'), -0.0)]",
     "print(xs[:4], len(str(xs[4])), xs[5] * 10**300, xs[6:], [math.copysign(1, x.real) for x in xs[8:]])"),
    # Ranges whose bounds pass 64 bits.
    ("r = range(-2**63, 2**63, 2**62)\nw = range(10**30, -10**30, -7)\nn = [w, w]",
     "print(r, list(r), w, w[5], w.index(10**30 - 14), w.count(-7), n[0] is n[1] is w)"),
    # A NaN's payload bits and sign.
    ("odd = struct.unpack('<d', b'\\x01\\x00\\x00\\x00\\x00\\x00\\xf8\\x7f')[0]\nneg = -float('nan')",
     "print(struct.pack('<d', odd), struct.pack('<d', neg), struct.pack('<d', -odd))"),
    # Sets whose members were discarded: later additions fill the slots CPython's would.
    ("s = set(range(20))\nfor i in range(0, 20, 3): s.discard(i)",
     "s.add(100); s.add(33); s.add(21)\nprint(s)"),
    ("s = set(range(100))\nfor i in range(90): s.discard(i)",
     "print(s)\ns.add(200); s.add(1000); s.add(40)\nprint(s, s.pop(), s.pop())"),
    ("s = set(range(10**4))\nfor i in range(0, 10**4, 7): s.discard(i)\nfor i in range(3): s.pop()",
     "print(sum(s), [s.pop() for _ in range(5)])\ns.add(-5)\nprint(list(s)[:10])"),
    ("s = {1, 9, 17, 25, 33}\ns.discard(9)\nf = frozenset(s)", "s.add(41)\nprint(s, f | {57, 1})"),
    # A NaN held in a list and as a dict key is one object: the key is found by it.
    ("nan = float('nan')\nl = [nan]\nd = {nan: 1}\ns = {nan}",
     "print(l[0] is nan, d[nan], d[l[0]], list(d)[0] is nan, nan in s, [x is nan for x in s])"),
    ("m = math.nan\nd = {math.nan: 'm', 'x': m}", "print(d[math.nan], d['x'] is math.nan, m is math.nan)"),
    # Immutable values held in several places stay one object, and distinct ones distinct.
    ("b = 2**100\nc = 2**100\nt = 'x' * 40\nz = complex(1, 2)\nq = fractions.Fraction(1, 3)\n"
     "dec = decimal.Decimal('1.5')\nby = b'y' * 30\nr = range(5)\nsl = slice(b, None)\n"
     "held = [b, c, t, z, q, dec, by, r, sl, {b: t}]",
     "print([x is y for x, y in zip(held, [b, c, t, z, q, dec, by, r, sl])], b is c,\n"
     "      list(held[9])[0] is b, held[9][b] is t, sl.start is b)"),
    # Timezones made apart stay apart, and one held twice stays one.
    ("a = datetime.timezone(datetime.timedelta(hours=23, minutes=59), 'far')\n"
     "b = datetime.timezone(datetime.timedelta(hours=23, minutes=59), 'far')\n"
     "held = [a, a, b, datetime.timezone.utc, {a: 1}]",
     "print(a is b, held[0] is held[1] is a, held[2] is b, held[3] is datetime.timezone.utc,\n"
     "      [k is a for k in held[4]], a == b)"),
    # Tuples and frozensets held twice, and one holding a list that holds it.
    ("l = [1]\nt = (l, 2**70)\npair = [t, t]\nf = frozenset({t[1], 'x'})\nfs = [f, f, {t[1]: f}]\n"
     "u = ()\nfor _ in range(20): u = (u, u)\nl.append(t)",
     "print(pair[0] is pair[1] is t, t[0] is l, l[1] is t, fs[0] is f, fs[2][t[1]] is f,\n"
     "      list(fs[2])[0] is t[1], u[0] is u[1], u[1][0][1] is u[0][1][0])"),
    # A text the interpreter interned stays the one object later constants of it give.
    ("a = 'x' * 50\nb = 'abc_def'\nc = [a, b]", "print(a is 'x' * 50, b is 'abc_def', c[1] is b)"),
    # A negative zero Decimal with an exponent keeps its sign as a key.
    ("d = {decimal.Decimal('-0E+7'): 1, decimal.Decimal('-0.00'): 2}", "print(d, list(d))"),
]


@pytest.mark.parametrize("setup, continuation", CASES)
def test_round_trip_keeps_what_a_program_sees(setup, continuation):
    setup, continuation = HEADER + setup, HEADER + continuation
    expected = _continue(setup, continuation, round_trip=False)
    assert _continue(setup, continuation, round_trip=True) == expected
    assert expected == cpython_stdout(setup + "\n" + continuation)


def frame(doc):
    return struct.pack("<I", 16) + json.dumps(doc, separators=(",", ":")).encode()


def set_blob(table):
    items = [{"Int": i} for i in (1, 9)]
    return frame({"variables": {"s": {"Set": {"keys": items, "table": table}}}})


@pytest.mark.parametrize("table", [
    [8, 0, [1, 1], []],          # one slot twice
    [8, 0, [1, 6], [6]],         # a key on a deleted slot
    [8, 0, [1, 2], []],          # 9 probes slot 6 after its home, which is unused
    [12, 0, [1, 6], []],         # no power of two
    [2**40, 0, [1, 6], []],      # far more room than the items take
    [8, 0, [1], []],             # fewer slots than items
    [8, 0, [1, 6], [0, 2, 3, 4, 5, 7]],  # no slot left unused
])
def test_a_set_table_no_history_makes_is_dropped(table):
    interp = Interpreter()
    interp.import_state(set_blob(table))
    assert interp.execute("s.add(17)\nprint(s)\nprint(s.pop())").stdout == "{1, 9, 17}\n1\n"


def test_a_set_of_identity_hashed_items_imports_as_inserted():
    # The NaN's hash comes from its id, which the importing interpreter hands out anew.
    source = Interpreter()
    source.execute("import decimal\njunk = [id(object()) for _ in range(50)]\n"
                   "n = decimal.Decimal('NaN')\ns = {'xy', n, 'a', 'b', 'c'}\ns.discard('a')")
    target = Interpreter()
    target.import_state(source.export_state())
    assert target.execute("print(n in s, len(s))").stdout == "True 4\n"


def test_a_set_table_is_taken_as_written():
    interp = Interpreter()
    interp.import_state(set_blob([16, 3, [1, 9], [2]]))
    # 17 probes from its home (slot 1) on to the deleted slot 2, and pop() starts at slot 3.
    result = interp.execute("s.add(17)\nprint(s)\nprint(s.pop())")
    assert result.stdout == "{1, 17, 9}\n9\n"


@pytest.mark.parametrize("payload", ["1" + "0" * 19 + "0", "-" + "1" + "0" * 20, "1e3"])
def test_import_refuses_a_timedelta_out_of_range(payload):
    blob = struct.pack("<I", 16) + ('{"variables":{"t":{"TimeDelta":%s}}}' % payload).encode()
    with pytest.raises(SandboxRuntimeError, match="failed to deserialize state"):
        Interpreter().import_state(blob)


def test_export_refuses_a_tuple_holding_too_much_written_out():
    # Hashing or comparing it walks every part as often as it occurs: 2**25 values.
    interp = Interpreter()
    interp.execute("u = ()\nfor _ in range(25): u = (u, u)")
    with pytest.raises(SandboxRuntimeError, match="variable 'u': a Tuple holding more than"):
        interp.export_state()


def test_import_refuses_shared_tuples_standing_for_too_much():
    node = {"Shared": [0, {"Tuple": [{"Int": 1}]}]}
    for i in range(1, 30):
        node = {"Shared": [i, {"Tuple": [node, {"Ref": i - 1}]}]}
    with pytest.raises(SandboxRuntimeError, match="holding more than 4194304 values written out"):
        Interpreter().import_state(frame({"variables": {"t": node}}))
