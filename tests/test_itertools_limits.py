"""Lazy itertools stay inside the run's limits; huge combinatoric results are refused unbuilt."""

import pytest

import quorvane


@pytest.mark.parametrize(
    "code",
    [
        "from itertools import islice\nnext(islice(range(10**13), 10**13 - 1, None))",
        "from itertools import dropwhile, count\nnext(dropwhile(lambda n: True, count()))",
        "from itertools import filterfalse, count\nnext(filterfalse(lambda n: True, count()))",
        "from itertools import chain, repeat\nfor _ in chain.from_iterable(repeat([])): pass",
    ],
)
def test_endless_reads_stop_at_a_limit(code):
    interp = quorvane.Interpreter(config=quorvane.Config(max_execution_time=2))
    result = interp.execute(code)
    assert isinstance(result.error, quorvane.LimitExceededError), result.error


@pytest.mark.parametrize(
    "code",
    [
        "import itertools\nitertools.combinations_with_replacement('abc', 2**62)",
        "import itertools\nitertools.product('ab', repeat=10**7)",
        "import itertools\nitertools.permutations(range(40), 20)",
    ],
)
def test_huge_combinatorics_are_refused_before_they_are_built(code):
    interp = quorvane.Interpreter(config=quorvane.Config(max_execution_time=2))
    result = interp.execute(code)
    assert isinstance(result.error, quorvane.LimitExceededError), result.error
    assert "memory" in str(result.error)
    assert interp.resident_bytes() < 200 * 2**20
