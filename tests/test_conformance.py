"""Snippets that must behave as in CPython 3.11.

Each `tests/conformance/cases/**/NAME.py` runs in the sandbox; its stdout and the
name of the uncaught exception type must agree with what CPython 3.11 gave, which
`NAME.out` beside the case holds (`make oracle` writes it, running the case with
`PYTHONHASHSEED=0` and `TZ=UTC`: the sandbox has no local time zone, so naive
datetimes read as UTC). The stored outputs keep the language at 3.11 whatever the
host runs. Where the sandbox deliberately differs (a refusal, a fixed message),
a hand-written `NAME.expected` holds what the sandbox must print instead,
followed by a last line `error: TEXT` when it must fail with that error text.
Cases listed in `conformance/pending.txt` wait for a feature not built yet and
must fail until it lands.
"""

import hashlib
import pathlib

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


def stored_output(path: pathlib.Path) -> tuple[str, str | None]:
    """CPython 3.11's stdout and uncaught exception type name for the case, from `NAME.out`
    (its first line: `source DIGEST: ok` or `source DIGEST: raised NAME`)."""
    name = path.relative_to(CASES_DIR).as_posix()
    out = path.with_suffix(".out")
    regenerate = f"run `make oracle CASES=tests/conformance/cases/{name}`"
    if not out.exists():
        pytest.fail(f"{name} has no stored CPython 3.11 output: {regenerate}", pytrace=False)
    header, _, stdout = out.read_bytes().decode("utf-8", errors="surrogateescape").partition("\n")
    digest, _, status = header.removeprefix("source ").partition(": ")
    if digest != hashlib.sha256(path.read_bytes()).hexdigest()[:16]:
        pytest.fail(f"{name} changed since its CPython 3.11 output was stored: {regenerate}",
                    pytrace=False)
    return stdout, (None if status == "ok" else status.removeprefix("raised "))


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
    host_stdout, host_error = stored_output(path)
    assert stdout == host_stdout
    assert (sandbox_type_name(error) if error is not None else None) == host_error, str(error)


def test_pending_cases_exist():
    names = {p.relative_to(CASES_DIR).as_posix() for p in CASES_DIR.rglob("*.py")}
    assert set(PENDING) <= names
