"""Where the operator protocol meets the sandbox's limits: user iterators are capped like while
loops, and dunder recursion ends in the recursion limit."""

import pytest

import quorvane
from conftest import run

COUNTER = """
class Up:
    def __init__(self, stop): self.i, self.stop = 0, stop
    def __iter__(self): return self
    def __next__(self):
        if self.i >= self.stop: raise StopIteration
        self.i += 1
        return self.i
class Squares:
    def __init__(self, stop): self.stop = stop
    def __getitem__(self, i):
        if i >= self.stop: raise IndexError(i)
        return i * i
"""


@pytest.mark.parametrize("iterable", ["Up(3)", "Squares(3)"])
def test_user_iteration_counts_the_call_that_ends_it(iterable):
    # Three items and the call that ends the iteration: four calls.
    ok = run(COUNTER + f"print(len(list({iterable})))", max_while_iterations=4)
    assert ok.error is None and ok.stdout == "3\n"
    error = run(COUNTER + f"list({iterable})", max_while_iterations=3).error
    assert isinstance(error, quorvane.LimitExceededError)
    assert str(error).startswith("LimitExceeded: iterator exceeded maximum iterations (3)")


def test_a_loop_that_breaks_out_of_an_endless_iterator_stays_within_the_cap():
    code = COUNTER + "for x in Up(10**9):\n    if x == 5:\n        break\nprint(x)"
    result = run(code, max_while_iterations=10)
    assert result.error is None and result.stdout == "5\n"


def test_a_dunder_that_recurses_through_its_operator_hits_the_recursion_limit():
    code = "class A:\n    def __add__(self, o): return self + o\nA() + 1"
    error = run(code, max_recursion_depth=50).error
    assert isinstance(error, quorvane.RecursionLimitError)


def test_in_place_repetition_of_a_list_is_refused_past_the_repetition_limit():
    error = run("xs = [0] * 10\nys = xs\nxs *= 10**7").error
    assert isinstance(error, quorvane.LimitExceededError)
    assert "list repetition would create 100000000 elements" in str(error)
