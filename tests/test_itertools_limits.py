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
        "import itertools\nitertools.product('ab', repeat=10**10)",
    ],
)
def test_huge_combinatorics_are_refused_before_they_are_built(code):
    interp = quorvane.Interpreter(config=quorvane.Config(max_execution_time=2))
    result = interp.execute(code)
    assert isinstance(result.error, quorvane.LimitExceededError), result.error
    assert "memory" in str(result.error)
    assert interp.accounted_bytes() < 200 * 2**20


@pytest.mark.parametrize(
    "code, printed",
    [
        ("next(permutations(range(20)))[:3]", "(0, 1, 2)"),
        ("next(permutations(range(40), 20))[-1]", "19"),
        ("next(product(range(5000), repeat=3))", "(0, 0, 0)"),
        ("next(combinations(range(100), 50))[-1]", "49"),
        ("next(combinations_with_replacement('ab', 1000))[-1]", "'a'"),
    ],
)
def test_huge_combinatorics_stream_their_results(code, printed):
    interp = quorvane.Interpreter(config=quorvane.Config(max_operations=10_000))
    result = interp.execute(
        "from itertools import permutations, product, combinations, "
        f"combinations_with_replacement, islice\nprint(repr({code}))"
    )
    assert result.error is None, result.error
    assert result.stdout == printed + "\n"


def test_islice_skips_at_one_operation_per_item():
    interp = quorvane.Interpreter(config=quorvane.Config(max_operations=1_500_000))
    result = interp.execute(
        "from itertools import islice\nprint(list(islice(iter(range(10**7)), 10**6, 10**6 + 2)))"
    )
    assert result.error is None, result.error
    assert result.stdout == "[1000000, 1000001]\n"


@pytest.mark.parametrize(
    "make, attribute, value",
    [
        ("permutations(range(3))", "_indices", "['x', 0, 1]"),
        ("permutations(range(3))", "_cycles", "[100, 1, 1]"),
        ("permutations(range(3))", "_pool", "()"),
        ("combinations(range(5), 2)", "_indices", "[0, 99]"),
        ("combinations(range(5), 2)", "_r", "10**20"),
        ("combinations_with_replacement('ab', 2)", "_indices", "[-1, 0]"),
        ("product('ab', 'cd')", "_indices", "[0]"),
        ("product('ab', 'cd')", "_pools", "(1, 2)"),
    ],
)
def test_changed_iterator_state_is_refused_not_trusted(make, attribute, value):
    interp = quorvane.Interpreter()
    result = interp.execute(
        "from itertools import permutations, combinations, combinations_with_replacement, product\n"
        f"it = {make}\nnext(it)\nit.{attribute} = {value}\nnext(it)\n"
    )
    assert "TypeError: an itertools helper was called out of place" in str(result.error)


def test_combinatoric_iterators_step_in_order_in_loops_and_subclasses():
    interp = quorvane.Interpreter()
    result = interp.execute(
        "from itertools import permutations, combinations, combinations_with_replacement, product\n"
        "print(list(permutations('abc', 2)), list(permutations('ab', 3)))\n"
        "print(list(combinations('abcd', 3)), list(combinations('ab', 0)))\n"
        "print(list(combinations_with_replacement('ab', 3)))\n"
        "print(list(product('ab', repeat=2)), list(product()), list(product('a', '')))\n"
        "class P(permutations):\n    pass\n"
        "print(list(P('ab')))\n"
        "n = 0\nfor p in permutations(range(7)):\n    n += p[0] * p[6]\n"
        "it = product(range(3), repeat=3)\nfirst = next(it)\n"
        "print(n, first, sum(map(sum, it)), next(it, 'end'))\n")
    assert result.error is None, result.error
    assert result.stdout == (
        "[('a', 'b'), ('a', 'c'), ('b', 'a'), ('b', 'c'), ('c', 'a'), ('c', 'b')] []\n"
        "[('a', 'b', 'c'), ('a', 'b', 'd'), ('a', 'c', 'd'), ('b', 'c', 'd')] [()]\n"
        "[('a', 'a', 'a'), ('a', 'a', 'b'), ('a', 'b', 'b'), ('b', 'b', 'b')]\n"
        "[('a', 'a'), ('a', 'b'), ('b', 'a'), ('b', 'b')] [()] []\n"
        "[('a', 'b'), ('b', 'a')]\n"
        "42000 (0, 0, 0) 81 end\n")
