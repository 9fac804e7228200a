"""Shared helpers of the Python suites."""

import functools
import hashlib
import json
import os
import pathlib
import sys

import pytest

import quorvane

BUILD = pathlib.Path(os.environ.get("QUORVANE_BUILD_DIR", "build/py"))
ROOT = pathlib.Path(__file__).resolve().parent.parent
# CPython 3.11's stdout for the programs the suites compare with, by program text, and the
# programs asked for that it does not hold yet, for `make oracle-programs` to run.
STORED_PROGRAMS = ROOT / "tests" / "oracle" / "programs.json"
REQUESTED_PROGRAMS = ROOT / "build" / "oracle-requests"


@functools.cache
def stored_programs():
    if not STORED_PROGRAMS.exists():
        return {}
    return json.loads(STORED_PROGRAMS.read_text(encoding="utf-8"))


def cpython_stdout(code):
    """What CPython 3.11 prints running `code` with PYTHONHASHSEED=0, from the stored outputs:
    the suite compares with 3.11 whatever the host runs. A program not stored yet is put aside
    for `make oracle-programs` and the test fails."""
    stdout = stored_programs().get(code)
    if stdout is None:
        REQUESTED_PROGRAMS.mkdir(parents=True, exist_ok=True)
        digest = hashlib.sha256(code.encode("utf-8", "surrogatepass")).hexdigest()[:16]
        (REQUESTED_PROGRAMS / f"{digest}.py").write_text(code, encoding="utf-8")
        pytest.fail("no stored CPython 3.11 output for this program: run `make oracle-programs`",
                    pytrace=False)
    return stdout


def run(code, **limits):
    """Runs `code` in a new Interpreter, with a Config of `limits` when any are given."""
    config = quorvane.Config(**limits) if limits else None
    return quorvane.Interpreter(config=config).execute(code)


def unknown_keyword(function, name):
    """The host argument parser's text for a keyword `function` does not take: CPython 3.13
    words it differently from 3.11 and 3.12."""
    if sys.version_info >= (3, 13):
        return f"{function}() got an unexpected keyword argument '{name}'"
    return f"'{name}' is an invalid keyword argument for {function}()"


def build_tool(name):
    """A command-line tool of the test build. A suite that needs one fails without it: the
    test build (QUORVANE_TESTS=ON) always makes them."""
    path = BUILD / name
    if not path.exists():
        pytest.fail(f"{path} is missing: build with QUORVANE_TESTS=ON", pytrace=False)
    return path
