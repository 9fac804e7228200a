"""Snippets that must behave as in CPython.

Each `tests/conformance/cases/**/NAME.py` runs in the host `python3` (with
`PYTHONHASHSEED=0`, and `TZ=UTC`: the sandbox has no local time zone, so naive
datetimes read as UTC) and in the sandbox; stdout and the name of the uncaught
exception type must agree. Where the sandbox deliberately differs (a refusal,
a fixed message), `NAME.expected` beside the case holds what the sandbox must
print instead, followed by a last line `error: TEXT` when it must fail with
that error text (the host's result is then not consulted). Cases listed in
`conformance/pending.txt` wait for a feature not built yet and must fail until
it lands.
"""

import os
import pathlib
import subprocess
import sys
import warnings

import pytest

import quorvane

CASES_DIR = pathlib.Path(__file__).parent / "conformance" / "cases"
PENDING_FILE = pathlib.Path(__file__).parent / "conformance" / "pending.txt"


def read_pending() -> dict[str, str]:
    """Cases waiting for a feature not built yet, with the reason."""
    pending = {}
    for line in PENDING_FILE.read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            name, _, reason = line.partition(" ")
            pending[name] = reason.strip()
    return pending


PENDING = read_pending()


def case_param(path: pathlib.Path):
    name = path.relative_to(CASES_DIR).as_posix()
    marks = []
    if name in PENDING:
        marks.append(pytest.mark.xfail(reason=f"waits for: {PENDING[name]}", strict=True))
    return pytest.param(path, id=name, marks=marks)


CASES = [case_param(p) for p in sorted(CASES_DIR.rglob("*.py"))]

# Sandbox error classes named after the Python exception they stand for.
SANDBOX_CLASS_TYPES = {
    "SandboxNameError": "NameError",
    "SandboxTypeError": "TypeError",
    "SandboxValueError": "ValueError",
    "SandboxAttributeError": "AttributeError",
    "SandboxAssertionError": "AssertionError",
    "SandboxRuntimeError": "RuntimeError",
    "RecursionLimitError": "RecursionError",
    "SandboxSyntaxError": "SyntaxError",
}


def run_host(path: pathlib.Path) -> tuple[str, str | None]:
    # Isolated as -I would be (no user site, no script folder on the path, no PYTHON* settings
    # of the caller), but -I would also ignore PYTHONHASHSEED, and str and bytes hashes (the
    # order of their sets) must be the seed-0 ones the sandbox uses.
    env = {k: v for k, v in os.environ.items() if not k.startswith("PYTHON")}
    env.update(PYTHONHASHSEED="0", TZ="UTC")
    proc = subprocess.run(
        [sys.executable, "-s", "-P", str(path)], capture_output=True, text=True, env=env,
        timeout=60,
    )
    error = None
    if proc.returncode != 0:
        last = proc.stderr.strip().splitlines()[-1] if proc.stderr.strip() else "?"
        error = last.split(":", 1)[0].rsplit(".", 1)[-1]
    return proc.stdout, error


def sandbox_type_name(error: BaseException) -> str:
    if isinstance(error, quorvane.PythonException):
        return error.type_name.rsplit(".", 1)[-1]
    return SANDBOX_CLASS_TYPES.get(type(error).__name__, type(error).__name__)


def run_sandbox(source: str):
    interp = quorvane.Interpreter()
    result = interp.execute(source)
    return result.stdout, result.error


@pytest.mark.skipif(not hasattr(quorvane, "Interpreter") or not hasattr(
    getattr(quorvane, "Interpreter", None), "execute"), reason="the sandbox cannot run code yet")
@pytest.mark.parametrize("path", CASES)
def test_case(path: pathlib.Path):
    source = path.read_text(encoding="utf-8")
    # A case the host cannot even parse compares nothing (both sides would fail alike).
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", SyntaxWarning)
        compile(source, str(path), "exec", dont_inherit=True)
    stdout, error = run_sandbox(source)
    expected_file = path.with_suffix(".expected")
    if expected_file.exists():
        expected = expected_file.read_text(encoding="utf-8")
        expected_error = None
        lines = expected.splitlines(keepends=True)
        if lines and lines[-1].startswith("error: "):
            expected_error = lines[-1][len("error: "):].rstrip("\n")
            expected = "".join(lines[:-1])
        assert stdout == expected
        assert (str(error) if error is not None else None) == expected_error
        return
    host_stdout, host_error = run_host(path)
    assert stdout == host_stdout
    assert (sandbox_type_name(error) if error is not None else None) == host_error, str(error)


def test_pending_cases_exist():
    names = {p.relative_to(CASES_DIR).as_posix() for p in CASES_DIR.rglob("*.py")}
    assert set(PENDING) <= names
