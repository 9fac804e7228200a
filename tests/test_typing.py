"""The type stubs agree with the extension (mypy's stubtest), and a typed host program passes
`mypy --strict` against them."""

import os
import pathlib
import subprocess
import sys

import pytest
from conftest import BUILD

import quorvane

pytest.importorskip("mypy", reason="mypy is not installed (the test extra has it)")

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The folder holding the `quorvane` package under test (a build's package tree, unresolved).
PACKAGE_ROOT = pathlib.Path(os.path.abspath(quorvane.__file__)).parent.parent


def run_mypy(*args):
    env = dict(os.environ, PYTHONPATH=str(PACKAGE_ROOT), MYPY_CACHE_DIR=str(BUILD / "mypy-cache"))
    if PACKAGE_ROOT.name != "site-packages":
        env["MYPYPATH"] = str(PACKAGE_ROOT)
    return subprocess.run([sys.executable, "-m", *args], capture_output=True, text=True,
                          env=env, cwd=ROOT, timeout=600)


def test_stubs_match_the_extension():
    result = run_mypy("mypy.stubtest", "quorvane")
    assert result.returncode == 0, result.stdout + result.stderr


def test_typed_host_example_passes_mypy_strict_and_runs():
    example = ROOT / "examples" / "typed_host.py"
    result = run_mypy("mypy", "--strict", str(example))
    assert result.returncode == 0, result.stdout + result.stderr
    run = subprocess.run([sys.executable, str(example)], capture_output=True, text=True,
                         timeout=60, env=dict(os.environ, PYTHONPATH=str(PACKAGE_ROOT)))
    assert run.returncode == 0, run.stderr
    assert "[19, 20, 21]\n" in run.stdout
