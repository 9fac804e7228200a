"""A short fixed-seed slice of the differential fuzzer (scripts/fuzz.py): generated programs
run in the host and in the sandbox, each in a worker process."""

import importlib.util
import pathlib

from isolated import PRELUDE

_spec = importlib.util.spec_from_file_location(
    "fuzz", pathlib.Path(__file__).resolve().parent.parent / "scripts" / "fuzz.py")
fuzz = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(fuzz)


def test_generated_programs_never_crash_hang_or_leave_the_interpreter_unusable():
    tried, findings = fuzz.fuzz(fuzz.generated(seed=25, count=2000), PRELUDE, log=lambda s: None)
    assert tried == 2000
    faults = [(kind, program) for kind, program, _ in findings if kind != "differs"]
    assert faults == []
