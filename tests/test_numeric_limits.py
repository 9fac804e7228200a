"""The integer-size, repetition and memory limits of builtin arithmetic, checked before a
result is built."""

import pytest

import quorvane
from conftest import run


INT_LIMIT = "OverflowError: int exceeds max_int_bits limit (1000 bits)"


@pytest.mark.parametrize(
    "code",
    [
        "x = 2 ** 1000",
        "x = 3 ** 700",
        "x = 10 ** 400\ny = x ** 3",
        "x = pow(3, 2000)",
        "x = (3).__pow__(2000)",
        "import operator\nx = operator.pow(3, 2000)",
        "x = 1 << 1000",
        "x = int('9' * 400)",
        "x = int('f' * 251, 16)",
        "x = int('1' * 1001, 2)",
        # Every other integer result obeys it too: products (refused before they are computed),
        # sums, differences, in-place forms, and what builtins and conversions make.
        "x = 2 ** 600\ny = x * x",
        "x = -(2 ** 999)\ny = x * 2",
        "x = (2 ** 999).__mul__(4)",
        "x = 3 * 2 ** 999",
        "x = (2 ** 999 - 1) * 2 + 1\ny = x + 1",
        "x = (2 ** 999 - 1) * 2 + 1\ny = -1 - x",
        "x = 2 ** 999\ny = x + x",
        "x = -(2 ** 999)\ny = x - 2 ** 999",
        "x = 2 ** 600\nx *= x",
        "x = 2 ** 999\nx += x",
        "x = sum([2 ** 999, 2 ** 999])",
        "import math\nx = math.prod([2 ** 600, 2 ** 600])",
        "x = int.from_bytes(b'\\xff' * 126, 'big')",
        "x = int.from_bytes(b'\\x01' + b'\\x00' * 125, 'big')",
        "x = int.from_bytes(b'\\x00' * 125 + b'\\x80', 'little', signed=True)",
        "x = int.from_bytes(bytearray(b'\\xe9' * 10**7), 'big')",
        "x = int(1e308)",
        "x = (1e308).__trunc__()",
        "from decimal import Decimal\nx = int(Decimal('1e400'))",
        "from fractions import Fraction\nx = int(Fraction(2 ** 999) * 4)",
        "import math\nx = math.comb(2000, 1000)",
        "import math\nx = math.perm(400, 300)",
        "import math\nx = math.lcm(2 ** 600 - 1, 2 ** 600 + 1)",
        "x = divmod(2 ** 999 * 8, 3)",
    ],
)
def test_the_configured_max_int_bits_bounds_every_integer_result(code):
    error = run(code, max_int_bits=1000).error
    assert isinstance(error, quorvane.PythonException)
    assert INT_LIMIT in str(error)


def test_squaring_past_the_bound_stops_at_the_first_product_beyond_it():
    result = run("x = 2 ** 5000\nprint((x * x).bit_length())", max_int_bits=8000)
    assert "OverflowError: int exceeds max_int_bits limit (8000 bits)" in str(result.error)
    result = run("x = 3\nfor _ in range(40):\n    x = x * x", max_int_bits=8000)
    assert "OverflowError: int exceeds max_int_bits limit (8000 bits)" in str(result.error)


def test_int_from_bytes_within_the_bits_counts_only_its_digits():
    # Leading sign bytes (zeros, or 0xff of a negative signed number) make no bits.
    code = ("print(int.from_bytes(b'\\x00' * 10**6 + b'\\xff', 'big'),"
            " int.from_bytes(b'\\x01' + b'\\x00' * 10**6, 'little'),"
            " int.from_bytes(b'\\xff' * 10**6, 'big', signed=True),"
            " int.from_bytes(b'\\xff\\xff' + b'\\x00' * 10**6, 'little', signed=True),"
            " int.from_bytes(b'\\x80' + b'\\x00' * 124, 'big', signed=True).bit_length())")
    result = run(code, max_int_bits=1000)
    assert result.error is None and result.stdout == "255 1 -1 65535 1000\n"


def test_results_within_the_configured_bits_are_computed():
    code = "print((2 ** 999).bit_length(), (1 << 999).bit_length(), len(str(int('9' * 300))))"
    result = run(code, max_int_bits=1000)
    assert result.error is None and result.stdout == "1000 1000 300\n"


@pytest.mark.parametrize(
    "code, stdout, refused",
    [
        ("print(2 ** 15, (-2) ** 15, 1 << 15, -1 << 15)", "32768 -32768 32768 -32768\n", False),
        ("print((-1) ** 99, 0 ** 99, 7 >> 1, 2 ** -20)", "-1 0 3 9.5367431640625e-07\n", False),
        ("x = 2 ** 16", "", True),
        ("x = 3\nx **= 11", "", True),
        ("x = pow(2, 16)", "", True),
        ("x = 1 << 16", "", True),
        ("x = -1 << 16", "", True),
        ("def f(a, k):\n    return a ** k - 1\nprint(f(2, 15))\nx = f(2, 16)", "32767\n", True),
        ("def f(a, k):\n    return (a << k) + a\nprint(f(1, 14))\nx = f(1, 16)", "16385\n", True),
    ],
)
def test_a_limit_below_64_bits_bounds_results_that_fit_a_machine_word(code, stdout, refused):
    result = run(code, max_int_bits=16)
    assert result.stdout == stdout
    if refused:
        assert "OverflowError: int exceeds max_int_bits limit (16 bits)" in str(result.error)
    else:
        assert result.error is None


def test_the_default_bound_is_the_default_max_int_bits():
    result = run("print((2 ** 1000000).bit_length())\nx = 3 ** 1000000")
    assert result.stdout == "1000001\n"
    assert "int exceeds max_int_bits limit (1048576 bits)" in str(result.error)


@pytest.mark.parametrize(
    "code, message",
    [
        ("x = 'ab' * 60_000_000",
         "string repetition would create 120000000 bytes (limit: 104857600)"),
        ("x = b'a' * 104_857_601",
         "bytes repetition would create 104857601 bytes (limit: 104857600)"),
        ("x = [0] * 10_000_001", "list repetition would create 10000001 elements (limit: 10000000)"),
        ("x = 10_000_001 * (0,)",
         "tuple repetition would create 10000001 elements (limit: 10000000)"),
    ],
)
def test_repetition_past_its_limit_is_refused(code, message):
    error = run(code).error
    assert isinstance(error, quorvane.LimitExceededError)
    assert message in str(error)


@pytest.mark.parametrize(
    "code",
    [
        "x = 'a' * 1000\ny = x * 20000",
        "x = [0] * 1000\ny = x * 2000",
        "x = 'a' * 600_000\ny = x + x",
        "from decimal import Decimal, getcontext\ngetcontext().prec = 10**6\n"
        "x = Decimal(7) ** 10**6",
        "x = list(range(2**70))",
    ],
)
def test_large_results_meet_the_memory_limit(code):
    error = run(code, max_memory_bytes=1_000_000).error
    assert isinstance(error, quorvane.LimitExceededError)
    assert "exceeds limit (1000000 bytes)" in str(error)
