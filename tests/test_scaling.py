"""Operations whose cost must grow with the size of their data as CPython's does: a quick part of
scripts/scaling_sweep.py's table, each timed at size n and 8n in one Interpreter (the best of 3
runs). A lookup that walks a list where CPython hashes makes 8n take about 64 times n; the margin
here is 40.
"""

import importlib.util
import os
import pathlib

import pytest

import quorvane

# As tests/test_adversarial.py tells a run under the sanitizer.
SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")

_spec = importlib.util.spec_from_file_location(
    "scaling_sweep", pathlib.Path(__file__).resolve().parent.parent / "scripts" / "scaling_sweep.py")
sweep = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sweep)

QUICK = [
    "enum value",
    "enum name",
    "enum in",
    "enum members",
    "enum records",
    "abstract methods read",
    "flag pseudo-members",
    "singledispatch",
    "ABC registrations",
    "deque rotate",
    "list extend/in/slices",
    "OrderedDict move_to_end",
    "set pop",
    "dict popitem",
    "instance attributes",
    "class attributes",
]
ROWS = {row[0]: row[1:] for row in sweep.ROWS}
MARGIN = 40


@pytest.mark.skipif(SANITIZED, reason="timings under the sanitizer say nothing of growth")
@pytest.mark.parametrize("name", QUICK)
def test_cost_grows_linearly(name):
    n, setup, body = ROWS[name]
    run = sweep.sandbox_runner(quorvane)
    small, large, ratio = sweep.ratio(run, n, setup, body)
    assert ratio < MARGIN, f"{name}: {small:.4f}s at n={n}, {large:.4f}s at 8n"
