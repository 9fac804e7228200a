"""A fixed-seed slice of the class, deque-iterator and set-building state machines
(tests/class_machines.py): each keeps its objects alive through long histories, resumed from
exported state between steps, and compares every step with the same objects of the host.
`make fuzz FUZZ_SOURCE=classes` runs them for longer.

Each runs in a host process of its own under PYTHONHASHSEED=0, whose strs hash as the sandbox's,
so sets of strs are compared in their order."""

import pathlib

import pytest

from class_machines import MACHINES
from isolated import run_host_program

TESTS = pathlib.Path(__file__).resolve().parent

SLICE = """
import sys
sys.path.insert(0, {tests!r})
from hypothesis import HealthCheck, settings
from hypothesis.stateful import run_state_machine_as_test
import class_machines

machine = next(m for m in class_machines.MACHINES if m.__name__ == {name!r})
run_state_machine_as_test(machine, settings=settings(
    max_examples=15, stateful_step_count=40, derandomize=True, database=None, deadline=None,
    suppress_health_check=list(HealthCheck)))
"""


@pytest.mark.parametrize("machine", MACHINES, ids=lambda m: m.__name__)
def test_a_long_history_agrees_with_cpython(machine):
    # The timeout only catches a hang: a slice ends in seconds.
    done = run_host_program(SLICE.format(tests=str(TESTS), name=machine.__name__), timeout=1200)
    assert done.returncode == 0, done.stdout + done.stderr[-6000:]
