"""Builtin iterators in the sandbox: freed with their last reference, charged to memory while
they live, and bounded by the limits even when they never end."""

import pytest

from quorvane import Config, Interpreter


def test_iterators_are_freed_with_their_last_reference():
    interp = Interpreter()
    interp.execute("xs = [1, 2, 3]")
    before = interp.accounted_bytes()
    result = interp.execute(
        "for i in range(20000):\n"
        "    it = zip(iter(xs), map(str, xs), enumerate(reversed(xs)), filter(None, xs))\n"
        "    next(it)\n"
        "del it, i"
    )
    assert result.error is None
    assert interp.accounted_bytes() == before


def test_a_live_iterator_is_charged_and_a_cycle_through_it_is_collected():
    interp = Interpreter(config=Config(max_memory_bytes=1_000_000))
    before = interp.accounted_bytes()
    interp.execute("it = map(str, [1, 2])")
    assert interp.accounted_bytes() > before
    interp.execute("del it")
    assert interp.accounted_bytes() == before
    result = interp.execute(
        "for i in range(100000):\n"
        "    xs = [1]\n"
        "    xs.append(zip(iter(xs), enumerate(xs)))"
    )
    assert result.error is None


@pytest.mark.parametrize(
    "code",
    [
        "next(filter(None, iter(int, 1)))",
        "sum(iter(int, 1))",
        "any(map(bool, iter(int, 1)))",
        "for x in zip(iter(int, 1), iter(int, 1)): pass",
    ],
)
def test_endless_iterators_stop_at_the_operation_limit(code):
    result = Interpreter(config=Config(max_operations=20000)).execute(code)
    assert "exceeded maximum of 20000 operations" in str(result.error)


def test_an_endless_list_of_an_iterator_stops_at_the_memory_limit():
    result = Interpreter(config=Config(max_memory_bytes=2_000_000)).execute(
        "xs = list(map(str, iter(int, 1)))")
    assert "exceeds limit (2000000 bytes)" in str(result.error)


def test_iterators_survive_between_runs():
    interp = Interpreter()
    interp.execute("it = enumerate('abc')\nfirst = next(it)")
    interp.execute("rest = list(it)")
    assert interp.get_variable("first") == (0, "a")
    assert interp.get_variable("rest") == [(1, "b"), (2, "c")]


@pytest.mark.parametrize(
    "code",
    [
        "x = list(range(5_000_000))",
        "x = sorted(range(5_000_000))",
        "x = tuple(map(str, range(5_000_000)))",
        "x = list(zip(range(10**7), range(10**7)))",
        "x = list(reversed(range(10**7)))",
        "x = bytes(10**10)",
    ],
)
def test_big_results_are_refused_as_they_grow(code):
    result = Interpreter(config=Config(max_memory_bytes=10_000_000)).execute(code)
    assert "exceeds limit (10000000 bytes)" in str(result.error)


def test_reductions_walk_their_iterable_without_holding_it():
    interp = Interpreter(config=Config(max_memory_bytes=10_000_000))
    result = interp.execute("a = max(range(10**6))\nb = min(map(abs, range(-10**6, 1)))\n"
                            "c = sum(range(10**6))\nd = any(x > 10**6 for x in range(10**6))")
    assert result.error is None
    assert [interp.get_variable(n) for n in "abcd"] == [10**6 - 1, 0, sum(range(10**6)), False]
