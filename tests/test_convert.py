"""Conversion of values between host objects and sandbox values."""

import datetime as dt
import decimal
import enum
import fractions
import zoneinfo

import pytest

from quorvane import Interpreter, _native

UTC2 = dt.timezone(dt.timedelta(hours=2))
NESTED = "quorvane: value is nested too deeply to convert across the sandbox boundary"


class Color(enum.IntEnum):
    RED = 3


class HashableList(list):
    __hash__ = lambda self: 0  # noqa: E731


def nested(depth, innermost):
    value = innermost
    for _ in range(depth):
        value = [value]
    return value


@pytest.mark.parametrize(
    "obj, text",
    [
        (None, "None"),
        (..., "Ellipsis"),
        (True, "True"),
        (2**64, "18446744073709551616"),
        (-(2**300) + 1, str(-(2**300) + 1)),
        (Color.RED, "3"),
        (-0.0, "-0.0"),
        (complex(1, -2), "(1-2j)"),
        ("h\u00e9llo \U0001f600", "'h\u00e9llo \U0001f600'"),
        (b"\x00\xff", "b'\\x00\\xff'"),
        (bytearray(b"ab"), "bytearray(b'ab')"),
        ([1, (2.5, "x")], "[1, (2.5, 'x')]"),
        ({3, 1, 2}, "{1, 2, 3}"),
        (frozenset({"a"}), "frozenset({'a'})"),
        ({"b": 1, "a": [2]}, "{'b': 1, 'a': [2]}"),
        ({b"k": 1, (1, b"z"): 2, range(3): 3, UTC2: 4}, None),
        ({1: "int", 1.0: "float", True: "bool"}, "{1: 'bool'}"),
        (range(1, 10, 3), "range(1, 10, 3)"),
        (dt.date(2024, 2, 29), "datetime.date(2024, 2, 29)"),
        (dt.datetime(2024, 1, 2, 3, 4, 5, 6), "datetime.datetime(2024, 1, 2, 3, 4, 5, 6)"),
        (dt.time(23, 59, 59, 999999), "datetime.time(23, 59, 59, 999999)"),
        (dt.timedelta(days=-1, microseconds=5), "datetime.timedelta(days=-1, microseconds=5)"),
        (dt.timedelta.max, "datetime.timedelta(days=999999999, seconds=86399, microseconds=999999)"),
        (dt.timedelta.min, "datetime.timedelta(days=-999999999)"),
        (dt.timezone.utc, "datetime.timezone.utc"),
        (decimal.Decimal("1.50"), "Decimal('1.50')"),
        (decimal.Decimal("-0.00"), "Decimal('-0.00')"),
        (decimal.Decimal("12345678901234567890.1234567890123"), None),
        (decimal.Decimal("-Infinity"), "Decimal('-Infinity')"),
        (decimal.Decimal("7E+3"), "Decimal('7E+3')"),
        (fractions.Fraction(3, -6), "Fraction(-1, 2)"),
    ],
)
def test_host_values_cross_and_come_back(obj, text):
    if text is not None:
        assert _native._sandbox_repr(obj) == text
    back = _native._roundtrip(obj)
    assert back == obj and type(back) is (int if isinstance(obj, enum.Enum) else type(obj))
    if isinstance(obj, decimal.Decimal):
        assert back.as_tuple() == obj.as_tuple()
    if isinstance(obj, dict):
        assert list(back) == list(obj)


@pytest.mark.parametrize(
    "obj", [decimal.Decimal("NaN"), decimal.Decimal("-sNaN"), decimal.Decimal("-NaN120")]
)
def test_decimal_nans_keep_sign_kind_and_payload(obj):
    back = _native._roundtrip(obj)
    assert str(back) == str(obj) and back.as_tuple() == obj.as_tuple()


@pytest.mark.parametrize(
    "obj",
    [
        dt.time(1, 2, tzinfo=UTC2),
        dt.time(1, 2, 3, 4, fold=1),
        dt.time(23, tzinfo=dt.timezone(-dt.timedelta(hours=5, seconds=30)), fold=1),
        dt.datetime(2024, 1, 2, 3, fold=1),
        dt.datetime(2024, 1, 2, 3, tzinfo=UTC2, fold=1),
    ],
)
def test_times_keep_their_zone_and_fold(obj):
    back = _native._roundtrip(obj)
    assert repr(back) == repr(obj) and back.fold == obj.fold


def test_aware_datetimes_keep_their_offset_and_wall_clock():
    aware = dt.datetime(2024, 1, 2, 3, 4, 5, tzinfo=UTC2)
    back = _native._roundtrip(aware)
    assert back == aware and back.tzinfo == UTC2 and back.hour == 3
    # A zone of the time-zone database answers only for a datetime: it still converts as aware,
    # with the offset in force at that moment.
    paris = dt.datetime(2024, 7, 1, 12, tzinfo=zoneinfo.ZoneInfo("Europe/Paris"))
    back = _native._roundtrip(paris)
    assert back == paris and back.utcoffset() == dt.timedelta(hours=2)
    winter = _native._roundtrip(paris.replace(month=1))
    assert winter.utcoffset() == dt.timedelta(hours=1)


def test_named_zones_keep_their_name_both_ways():
    cet = dt.timezone(dt.timedelta(hours=1), "CET")
    values = {"z": cet, "d": dt.datetime(2024, 1, 2, tzinfo=cet), "t": dt.time(1, tzinfo=cet),
              "e": dt.timezone(dt.timedelta(0), "")}
    interp = Interpreter()
    result = interp.execute("print(z, d.tzname(), t.tzname(), repr(e))\nout = [z, d, t, e]",
                            values)
    assert result.error is None and result.stdout == "CET CET CET datetime.timezone(datetime.timedelta(0), '')\n"
    back = interp.get_variable("out")
    assert [repr(v) for v in back] == [repr(values[k]) for k in "zdte"]


def test_offsets_with_a_fraction_of_a_second_convert_both_ways():
    half = dt.timezone(dt.timedelta(seconds=1.5))
    values = {"d": dt.datetime(2024, 1, 2, tzinfo=half), "z": half,
              "t": dt.time(1, tzinfo=dt.timezone(-dt.timedelta(microseconds=250), "Q"))}
    interp = Interpreter()
    result = interp.execute("print(d.isoformat(), t.isoformat(), t.tzname(), z)\nout = [d, t, z]",
                            values)
    assert result.error is None
    assert result.stdout == ("2024-01-02T00:00:00+00:00:01.500000 01:00:00-00:00:00.000250 Q "
                             "UTC+00:00:01.500000\n")
    back = interp.get_variable("out")
    assert [repr(v) for v in back] == [repr(values[k]) for k in "dtz"]


def test_zoneinfo_datetimes_arrive_as_fixed_zones_named_as_tzname_names_them():
    paris = dt.datetime(2024, 7, 1, 12, tzinfo=zoneinfo.ZoneInfo("Europe/Paris"))
    interp = Interpreter()
    result = interp.execute("print(repr(p.tzinfo), p.tzname(), p.utcoffset())\nback = p",
                            {"p": paris})
    assert result.error is None
    assert result.stdout == "datetime.timezone(datetime.timedelta(seconds=7200), 'CEST') CEST 2:00:00\n"
    back = interp.get_variable("back")
    assert back == paris and back.tzname() == "CEST"


class NoOffset(dt.tzinfo):
    def utcoffset(self, when):
        return None


@pytest.mark.parametrize(
    "obj, message",
    [
        (object(), "cannot pass a Python object of type 'object' into the sandbox"),
        (NotImplemented, "of type 'NotImplementedType' into the sandbox"),
        ([1, 2j, Color], "of type 'EnumType' into the sandbox"),
        (zoneinfo.ZoneInfo("Europe/Paris"), "of type 'ZoneInfo' into the sandbox"),
        ({HashableList([1]): 0}, "TypeError: unhashable type: 'list'"),
    ],
)
def test_host_values_refused(obj, message):
    with pytest.raises(TypeError, match=message.replace("(", r"\(").replace(")", r"\)")):
        _native._roundtrip(obj)


def test_naive_datetime_when_the_offset_is_none():
    naive = dt.datetime(2024, 1, 2, tzinfo=NoOffset())
    assert _native._sandbox_repr(naive) == "datetime.datetime(2024, 1, 2, 0, 0)"


def test_host_errors_pass_through():
    with pytest.raises(UnicodeEncodeError):
        _native._roundtrip("\ud800")
    with pytest.raises(OverflowError):
        _native._roundtrip(range(2**70))


def test_nesting_guard():
    assert _native._roundtrip(nested(255, 1)) == nested(255, 1)
    assert _native._roundtrip(nested(255, [])) == nested(255, [])
    for too_deep in (nested(256, 1), nested(300, ())):
        with pytest.raises(TypeError, match=NESTED):
            _native._roundtrip(too_deep)
    loop = []
    loop.append(loop)
    with pytest.raises(TypeError, match=NESTED):
        _native._roundtrip(loop)
    assert _native._roundtrip([[1]]) == [[1]]


def test_conversion_charges_the_memory_account():
    assert _native._roundtrip("x" * 1000, 2000) == "x" * 1000
    with pytest.raises(MemoryError, match=r"memory usage \(\d+ bytes\) exceeds limit \(2000 bytes\)"):
        _native._roundtrip(["x" * 1000, "y" * 1000], 2000)


def test_a_list_shortened_while_converting_is_not_read_past_its_end():
    items = []

    class Shrinking(dt.tzinfo):
        def utcoffset(self, at):
            items.clear()
            return dt.timedelta(hours=1)

        def tzname(self, at):
            return None

    items.extend([Shrinking(), 2, 3])
    assert _native._roundtrip(items) == [dt.timezone(dt.timedelta(hours=1))]
