"""Methods of builtin values where the sandbox has its own rules: results too large for the
memory limit are refused before they are built, and time values carry no zone."""

import pytest

from conftest import run


@pytest.mark.parametrize(
    "expression",
    [
        "'a'.ljust(10**15)",
        "b'a'.center(10**15)",
        "'a'.zfill(10**15)",
        "'\\t'.expandtabs(2**31 - 1)",
        "b'\\t'.expandtabs(2**31 - 1)",
        "bytearray(b'a').rjust(10**15)",
        "('a' * 1000).replace('a', 'b' * 10000)",
        "(b'ab' * 100000).hex('-', 1) * 3",
        "array('i', range(150000)).tobytes()",
        "Decimal('1e-9000000').as_integer_ratio()",
        "list(Counter(a=10**12).elements())",
    ],
)
def test_huge_results_are_refused_by_the_memory_limit(expression):
    result = run(
        "from array import array\nfrom collections import Counter\nfrom decimal import Decimal\n"
        f"x = {expression}\n",
        max_memory_bytes=1 << 20,
    )
    assert result.error is not None
    assert "memory" in str(result.error)


@pytest.mark.parametrize(
    "expression",
    ["2 ** 2000", "(2).__pow__(2000)", "(2000).__rpow__(2)", "(1).__lshift__(2000)", "int('9' * 700)"],
)
def test_explicit_dunders_obey_max_int_bits(expression):
    result = run(f"x = {expression}\n", max_int_bits=1000)
    assert "int exceeds max_int_bits limit (1000 bits)" in str(result.error)
    assert run(f"x = {expression}\n", max_int_bits=100_000).error is None
