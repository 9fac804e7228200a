"""The numeric modules under the sandbox's limits: exact integer results are refused past
max_int_bits before they are computed, random bit draws before a word is drawn, and decimal work
at long precisions is charged to the run so that it meets the operation limit."""

import time

import pytest

import quorvane


def run(code, **limits):
    config = quorvane.Config(**limits) if limits else None
    return quorvane.Interpreter(config=config).execute(code)


@pytest.mark.parametrize(
    "expr",
    [
        "math.factorial(10**7)",
        "math.factorial(2**62)",
        "math.comb(10**20, 10**10)",
        "math.comb(2**600, 2)",
        "math.perm(10**6)",
        "math.perm(10**20, 10**5)",
        "math.lcm(2**521 - 1, 2**607 - 1)",
        "random.getrandbits(1001)",
    ],
)
def test_integer_results_past_max_int_bits_are_refused_at_once(expr):
    start = time.monotonic()
    result = run(f"import math, random\nx = {expr}", max_int_bits=1000)
    assert time.monotonic() - start < 2
    assert "OverflowError: int exceeds max_int_bits limit (1000 bits)" in str(result.error)


def test_results_within_max_int_bits_are_exact():
    code = (
        "import math\n"
        "print(math.factorial(170).bit_length(), math.comb(2**400, 2).bit_length(),"
        " math.perm(10**20, 15).bit_length(), math.lcm(2**521 - 1, 2**127 - 1).bit_length())"
    )
    result = run(code, max_int_bits=1100)
    assert result.error is None and result.stdout == "1020 799 997 648\n"


def test_a_refused_bit_draw_leaves_the_generator_unchanged():
    code = (
        "import random\n"
        "random.seed(7)\n"
        "try:\n    random.getrandbits(5000)\nexcept OverflowError:\n    pass\n"
        "a = random.random()\n"
        "random.seed(7)\n"
        "print(a == random.random())"
    )
    result = run(code, max_int_bits=1000)
    assert result.error is None and result.stdout == "True\n"


@pytest.mark.parametrize(
    "code",
    [
        "decimal.getcontext().prec = 10**8\nx = decimal.Decimal(1) / decimal.Decimal(3)",
        "decimal.getcontext().prec = 10**6\nx = decimal.Decimal(3) ** decimal.Decimal('0.5')",
        "decimal.getcontext().prec = 10**5\nx = decimal.Decimal(3).ln()",
        "decimal.getcontext().prec = 10**5\nx = decimal.Decimal(3).exp()",
    ],
)
def test_decimal_work_at_long_precisions_meets_the_operation_limit(code):
    start = time.monotonic()
    result = run("import decimal\n" + code, max_operations=10**6)
    assert time.monotonic() - start < 5
    assert isinstance(result.error, quorvane.LimitExceededError)
    assert "exceeded maximum of 1000000 operations" in str(result.error)


def test_decimal_work_at_long_precisions_meets_the_time_limit():
    code = "import decimal\ndecimal.getcontext().prec = 10**5\nx = decimal.Decimal(3).ln()"
    start = time.monotonic()
    result = run(code, max_operations=10**12, max_execution_time=0.5)
    assert time.monotonic() - start < 3
    assert "execution time exceeded" in str(result.error)


def test_decimal_work_at_moderate_precisions_completes():
    code = (
        "import decimal\ndecimal.getcontext().prec = 2000\n"
        "print(str(decimal.Decimal(2).ln())[:12], str(decimal.Decimal(2) ** decimal.Decimal('0.5'))[:12])"
    )
    result = run(code)
    assert result.error is None and result.stdout == "0.6931471805 1.4142135623\n"


@pytest.mark.parametrize(
    "call",
    ["D(1).logical_invert(context=c)", "D(5).rotate(3, context=c)", "D(5).shift(-3, context=c)",
     "D('Inf').next_minus(context=c)"],
)
def test_decimal_digit_padding_to_a_huge_precision_is_refused_before_it_is_built(call):
    code = (
        "import decimal\nfrom decimal import Decimal as D\n"
        "c = decimal.Context(prec=10**17, Emax=10**17, Emin=-10**17)\n"
        f"x = {call}\n"
    )
    result = run(code, max_memory_bytes=64 * 1024 * 1024)
    assert result.error is not None and "LimitExceeded" in str(result.error)
