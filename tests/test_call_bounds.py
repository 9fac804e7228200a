"""Every run and every host call keeps its own time and operation bounds: once a run ends,
nothing reads its deadline or finds its operations used up, so a host call after a run that
met a limit (or one made after the run's deadline has passed) works as on a fresh interpreter."""

import time

import pytest

import quorvane
from quorvane import Config

# A state whose import runs library code (the dataclass machinery) and charges its steps.
MADE = """
import dataclasses, re
@dataclasses.dataclass
class P:
    a: int
    def twice(self):
        return 2 * self.a
x = [[i, str(i), (i,)] for i in range(20000)]
ps = [P(i) for i in range(2000)]
pattern = re.compile('a+b')
"""
CONFIG = {"max_execution_time": 0.5, "max_operations": 10**12, "max_while_iterations": 10**12}
# (name, a run's source, the start of its error, how long to wait after it)
ENDINGS = [
    ("time limit", "while True:\n    pass", "LimitExceeded: execution time exceeded 500ms", 0),
    ("operation limit", "while True:\n    pass", "LimitExceeded: exceeded maximum of 100000 "
     "operations", 0),
    ("deadline passed after a clean run", "y = 1", None, 0.6),
]


@pytest.fixture(scope="module")
def blob():
    maker = quorvane.Interpreter(config=Config(max_execution_time=10))
    assert maker.execute(MADE).error is None
    return maker.export_state()


@pytest.mark.parametrize("name, source, error, wait", ENDINGS, ids=[e[0] for e in ENDINGS])
def test_host_calls_after_a_run_keep_their_own_bounds(blob, name, source, error, wait):
    config = dict(CONFIG, max_operations=100_000) if name == "operation limit" else CONFIG
    interp = quorvane.Interpreter(config=Config(**config))
    result = interp.execute(source)
    assert (error is None and result.error is None) or str(result.error).startswith(error)
    time.sleep(wait)
    interp.import_state(blob)
    assert len(interp.get_variable("x")) == 20000
    assert len(interp.export_state()) > 100_000
    again = interp.execute("print(len(ps), ps[7].twice(), pattern.match('aab') is not None)")
    assert again.error is None and again.stdout == "2000 14 True\n"
