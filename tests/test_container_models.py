"""A fixed-seed slice of the container state machines (tests/container_machines.py): each keeps
one container of the sandbox alive through a long history and compares every step with the
same container of the host. `make fuzz FUZZ_SOURCE=containers` runs them for longer."""

import pytest
from hypothesis import HealthCheck, settings
from hypothesis.stateful import run_state_machine_as_test

from container_machines import MACHINES

SLICE = settings(max_examples=40, stateful_step_count=60, derandomize=True, database=None,
                 deadline=None, suppress_health_check=list(HealthCheck))


@pytest.mark.parametrize("machine", MACHINES, ids=lambda m: m.__name__)
def test_a_long_history_agrees_with_cpython(machine):
    run_state_machine_as_test(machine, settings=SLICE)
