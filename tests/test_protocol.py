"""Where the operator protocol meets the sandbox's limits: user iterators are capped like while
loops (the library's are not), and dunder recursion ends in the recursion limit."""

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


def cpython_output(code):
    import contextlib
    import io
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        exec(code, {})
    return out.getvalue()


# Library iterators stand for CPython's builtin ones: neither their steps nor the while loops
# inside them count against the cap a script's iterators and loops have.
@pytest.mark.parametrize("code", [
    "import itertools\nfor x in itertools.chain(range(50)): pass\nprint(x)",
    "import itertools\nprint(sum(1 for _ in itertools.islice(itertools.count(), 50)))",
    "import itertools\na, *b = itertools.islice(itertools.count(), 50)\nprint(a, len(b))",
    "import itertools\nprint(list(itertools.filterfalse(bool, range(50))))",
    "import itertools\nprint(list(itertools.dropwhile(lambda x: x < 48, range(50))))",
    "import itertools\nprint(sum(1 for k, g in itertools.groupby(range(50), lambda x: x // 7) for _ in g))",
    "import heapq\nprint(sum(heapq.merge(range(30), range(30), key=abs)))",
    "import itertools\nclass C(itertools.chain): pass\nprint(len(list(C(range(50)))))",
])
def test_library_iterators_are_not_capped(code):
    result = run(code, max_while_iterations=10)
    assert result.error is None and result.stdout == cpython_output(code)


@pytest.mark.parametrize("code", [
    "for x in itertools.chain(range(150000)): pass\nprint(x)",
    "print(sum(1 for _ in itertools.islice(itertools.count(), 200000)))",
])
def test_library_iterators_run_past_the_default_cap(code):
    code = "import itertools\n" + code
    result = run(code)
    assert result.error is None and result.stdout == cpython_output(code)


def test_a_library_iterator_taken_part_way_through_an_exported_state_is_not_capped():
    config = quorvane.Config(max_while_iterations=10)
    before = quorvane.Interpreter(config=config)
    assert before.execute("import itertools\nit = itertools.chain(range(50))\nnext(it)").ok
    after = quorvane.Interpreter(config=config)
    after.import_state(before.export_state())
    result = after.execute("print(sum(it))")
    assert result.error is None and result.stdout == "1225\n"


# A script class that brings its own __next__ is the script's iterator, whatever it derives
# from; a library __next__ it inherits keeps the library's step (above).
@pytest.mark.parametrize("code", [
    "import itertools\nclass C(itertools.chain):\n    def __next__(self): return 1\nlist(C())",
    "import itertools\nclass C(itertools.chain):\n    def __iter__(self): return Up(10**9)\n"
    "list(C())",
])
def test_script_steps_over_a_library_class_are_capped(code):
    error = run(COUNTER + code, max_while_iterations=10).error
    assert str(error).startswith("LimitExceeded: iterator exceeded maximum iterations (10)")
