"""Builtins that loop over an iterable in C++ are bounded by the run's limits: each item they
take is charged as an operation, so the time limit and the operation limit stop them mid-loop
and the interpreter stays usable."""

import asyncio

import pytest

import quorvane
from quorvane import Config

ENDLESS = [
    "sum(range(10**13))",
    "min(range(10**13))",
    "max(range(10**13))",
    "all(range(1, 10**13))",
    "any(0 for _ in range(10**13))",
    "sorted(range(10**13))",
    "list(range(10**13))",
    "tuple(range(10**13))",
    "''.join(itertools.repeat('a'))",
    "sum(itertools.repeat(0))",
    "functools.reduce(operator.add, range(10**13))",
    "functools.reduce(lambda a, b: a, range(10**13))",
    "operator.countOf(range(10**13), -1)",
    "operator.indexOf(range(10**13), -1)",
    "-1 in iter(range(10**13))",
    "-1 in itertools.count()",
    # An endless element of a dict update sequence: the limit, not "cannot convert".
    "dict([itertools.count()])",
    "{}.update([itertools.count()])",
]

PRELUDE = "import functools, itertools, operator\n"


@pytest.mark.parametrize("code", ENDLESS)
def test_endless_builtin_loop_stops_at_the_time_limit(code):
    interpreter = quorvane.Interpreter(
        config=Config(max_execution_time=0.5, max_operations=10**18, max_memory_bytes=2**40))
    result = interpreter.execute(PRELUDE + code)
    assert str(result.error).startswith("LimitExceeded: execution time exceeded 500ms")
    after = interpreter.execute("x = 1\nprint(x)")
    assert after.error is None and after.stdout == "1\n"


@pytest.mark.parametrize("code", ["sum(range(10**13))", "-1 in iter(range(10**13))",
                                  "operator.countOf(itertools.repeat(1), 2)"])
def test_endless_builtin_loop_stops_at_the_operation_limit(code):
    result = quorvane.Interpreter(config=Config(max_operations=100_000)).execute(PRELUDE + code)
    assert str(result.error).startswith("LimitExceeded: exceeded maximum of 100000 operations")


def operations_needed(code):
    low, high = 1, 100_000
    while low < high:
        middle = (low + high) // 2
        if quorvane.Interpreter(config=Config(max_operations=middle)).execute(code).error is None:
            high = middle
        else:
            low = middle + 1
    return low


@pytest.mark.parametrize(
    "code",
    ["sum(range(n))", "sum([1] * n)", "max((0,) * n)", "list(range(n))", "''.join(['a'] * n)",
     "all(range(1, n + 1))", "operator.countOf(iter(range(n)), -1)", "-1 in [0] * n",
     "'x' in ('y',) * n", "-1 in [0.5] * n", "min([3] * n)", "max([2, 'a'][:1] * n)"],
)
def test_one_operation_per_item(code):
    # The same builtin over n and 2n items: the difference is n operations, whatever the
    # argument's kind.
    def needed(n):
        return operations_needed(f"{PRELUDE}n = {n}\n{code}")
    assert needed(2000) - needed(1000) == 1000


@pytest.mark.parametrize("kind", ["set", "frozenset"])
@pytest.mark.parametrize("reduce", ["min", "max"])
def test_min_and_max_of_a_set_charge_one_operation_per_item(kind, reduce):
    # What the call adds to building the set grows by one operation per item.
    def added(n):
        build = f"s = {kind}(range({n}))\n"
        return operations_needed(f"{build}{reduce}(s)") - operations_needed(build)
    assert added(2000) - added(1000) == 1000


@pytest.mark.parametrize("code", ["sorted(range(n))", "sorted([0.5] * n)", "sorted(range(n, 0, -1))"])
def test_sorting_charges_its_items_and_its_comparisons(code):
    # One operation per item gathered, and one per 64 comparisons: n - 1 for these inputs.
    def needed(n):
        return operations_needed(f"n = {n}\n{code}")
    assert needed(2048) - needed(1024) == 1024 + 1024 // 64


@pytest.mark.parametrize("code", ["sum(range(10**13))", "-1 in iter(range(10**13))",
                                  "list(itertools.repeat(0))"])
def test_cancelling_stops_an_endless_builtin_loop(code):
    async def main():
        interp = quorvane.Interpreter(
            config=Config(max_operations=10**18, max_memory_bytes=2**40))
        future = interp.execute_async(PRELUDE + code)
        await asyncio.sleep(0.05)
        future.cancel()
        with pytest.raises(asyncio.CancelledError):
            await future
        for _ in range(500):
            try:
                result = interp.execute("print('free')")
                break
            except RuntimeError:
                await asyncio.sleep(0.01)
        assert result.stdout == "free\n"

    asyncio.run(main())


ENDLESS_ITER = "class Endless:\n    def __iter__(self):\n        while True:\n            pass\n"


@pytest.mark.parametrize("step", [
    "a, b = Endless()",
    "json.dumps({}, separators=Endless())",
    "collections.ChainMap().update([Endless()])",
    "bytes(Endless())",
    "dict([Endless()])",
])
def test_a_limit_met_while_iteration_starts_is_not_the_values_type_error(step):
    code = (f"import collections, json\n{ENDLESS_ITER}try:\n    {step}\n"
            "except TypeError as e:\n    print('caught', e)\nprint('after')")
    result = quorvane.Interpreter(config=Config(max_execution_time=0.3)).execute(code)
    assert isinstance(result.error, quorvane.LimitExceededError)
    assert result.stdout == ""
