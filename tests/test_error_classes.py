"""Which host class an uncaught failure reaches the host as. The form of the failure decides,
never who raised it: the interpreter's own host-facing errors (argument binding of functions
defined in sandboxed source, unhashable keys, raising what is no exception) arrive as their
Sandbox* classes, and a Python exception nobody caught arrives as PythonException with its type
name, whether a builtin, a module function or a raise statement raised it. Either form is
caught inside the sandbox by `except TypeError`."""

import pytest

import quorvane
from conftest import run

RAISED = [
    ("len(5)", "TypeError"),
    ("int('x')", "ValueError"),
    ("sorted([1, 'a'])", "TypeError"),
    ("import math\nmath.sqrt('a')", "TypeError"),
    ("import math\nmath.sqrt(-1)", "ValueError"),
    ("import math\nmath.floor(1, 2)", "TypeError"),
    ("import json\njson.dumps({(1,): 2})", "TypeError"),
    ("import random\nrandom.randint(1, 0)", "ValueError"),
    ("raise ValueError('mine')", "ValueError"),
    ("try:\n    1 / 0\nexcept 'x':\n    pass", "TypeError"),
    ("1 / 0", "ZeroDivisionError"),
]

HOST_FACING = [
    ("def f(): pass\nf(1)", quorvane.SandboxTypeError),
    ("hash([])", quorvane.SandboxTypeError),
    ("import collections\ncollections.Counter([[1]])", quorvane.SandboxTypeError),
    ("import statistics\nstatistics.mean()", quorvane.SandboxTypeError),
    ("raise 'text'", quorvane.SandboxTypeError),
    ("x", quorvane.SandboxNameError),
]


@pytest.mark.parametrize("code, type_name", RAISED)
def test_raised_exceptions_reach_the_host_by_type_name(code, type_name):
    error = run(code).error
    assert isinstance(error, quorvane.PythonException)
    assert error.type_name == type_name
    assert str(error).startswith(f"{type_name}: ")


@pytest.mark.parametrize("code, cls", HOST_FACING)
def test_host_facing_errors_reach_the_host_as_their_class(code, cls):
    assert type(run(code).error) is cls


@pytest.mark.parametrize("code", [c for c, _ in RAISED[:8]] + [c for c, _ in HOST_FACING[:5]])
def test_both_forms_are_caught_as_python_exceptions_inside(code):
    body = "\n".join("    " + line for line in code.splitlines())
    result = run(f"try:\n{body}\nexcept (TypeError, ValueError) as e:\n    print(type(e).__name__)")
    assert result.error is None
    assert result.stdout in ("TypeError\n", "ValueError\n")
