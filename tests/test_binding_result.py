import copy
import importlib.util
import pickle
import subprocess
import sys

import pytest

import quorvane
from quorvane._testing import make_result

STATE_FORMAT_TEXT = ("interpreter state format superseded: found version 15, expected 16; "
                     "host must restart from initial step")

# kind, payload fields, class, constructor arguments, attributes of the instance
KINDS = [
    ("SyntaxError", ("invalid syntax",), "SandboxSyntaxError", ("SyntaxError: invalid syntax",), {}),
    ("SecurityError", ("access to 'open' is not allowed",), "SecurityError",
     ("SecurityError: access to 'open' is not allowed",), {}),
    ("RuntimeError", ("boom",), "SandboxRuntimeError", ("RuntimeError: boom",), {}),
    ("LimitExceeded", ("too many",), "LimitExceededError", ("LimitExceeded: too many",), {}),
    ("RecursionError", (50,), "RecursionLimitError",
     ("RecursionError: maximum recursion depth exceeded (50)", 50), {"limit": 50}),
    ("ToolError", ("fetch", "timed out"), "ToolError", ("ToolError in 'fetch': timed out", "fetch"),
     {"tool_name": "fetch"}),
    ("NameError", ("name 'x' is not defined",), "SandboxNameError",
     ("NameError: name 'x' is not defined", "NameError"), {"type_name": "NameError"}),
    ("TypeError", ("bad operand",), "SandboxTypeError", ("TypeError: bad operand", "TypeError"),
     {"type_name": "TypeError"}),
    ("ValueError", ("bad value",), "SandboxValueError", ("ValueError: bad value", "ValueError"),
     {"type_name": "ValueError"}),
    ("AttributeError", ("no attr",), "SandboxAttributeError",
     ("AttributeError: no attr", "AttributeError"), {"type_name": "AttributeError"}),
    ("AssertionError", ("",), "SandboxAssertionError", ("AssertionError: ", "AssertionError"),
     {"type_name": "AssertionError"}),
    ("Exception", ("ZeroDivisionError", "division by zero"), "PythonException",
     ("ZeroDivisionError: division by zero", "ZeroDivisionError"),
     {"type_name": "ZeroDivisionError"}),
    # An uncaught exception of one of those types, or of a builtin subclass, is that class.
    ("Exception", ("TypeError", "bad operand"), "SandboxTypeError",
     ("TypeError: bad operand", "TypeError"), {"type_name": "TypeError"}),
    ("Exception", ("UnboundLocalError", "x"), "SandboxNameError",
     ("UnboundLocalError: x", "UnboundLocalError"), {"type_name": "UnboundLocalError"}),
    ("Exception", ("decimal.FloatOperation", "f"), "SandboxTypeError",
     ("decimal.FloatOperation: f", "decimal.FloatOperation"),
     {"type_name": "decimal.FloatOperation"}),
    # A class of the program's own is of the family of the builtin class it derives from.
    ("Exception", ("FloatOperation", "f"), "PythonException",
     ("FloatOperation: f", "FloatOperation"), {"type_name": "FloatOperation"}),
    ("Exception", ("Bad", "b", "ValueError"), "SandboxValueError", ("Bad: b", "Bad"),
     {"type_name": "Bad"}),
    ("Exception", ("TypeError", "t", "Exception"), "PythonException",
     ("TypeError: t", "TypeError"), {"type_name": "TypeError"}),
    ("StateFormat", (15, 16), "StateFormatError", (STATE_FORMAT_TEXT, 15, 16),
     {"found": 15, "expected": 16}),
]


@pytest.mark.parametrize("kind, fields, class_name, args, attributes", KINDS,
                         ids=[row[0] for row in KINDS])
def test_every_error_kind_maps_to_its_class(kind, fields, class_name, args, attributes):
    result = make_result("a\n", kind, *fields)
    cls = getattr(quorvane, class_name)
    assert result.ok is False
    assert result.stdout == "a\n"

    first, second = result.error, result.error
    assert type(first) is cls and type(second) is cls
    assert first is not second
    assert first.args == second.args == args
    assert str(first) == args[0]
    for name, value in attributes.items():
        assert getattr(first, name) == value

    with pytest.raises(cls) as caught:
        result.check()
    assert caught.value.args == args
    assert repr(result) == f"ExecutionResult(ok=False, error={args[0]!r})"
    again = pickle.loads(pickle.dumps(result))
    assert type(again) is type(result) and repr(again) == repr(result)
    assert again.stdout == "a\n" and type(again.error) is cls and again.error.args == args


def test_successful_result():
    result = make_result("three\nlines\n")
    assert result.ok is True
    assert result.error is None
    assert result.check() is result
    assert result.stdout == "three\nlines\n"
    assert repr(result) == "ExecutionResult(ok=True, stdout='three\\nlines\\n')"
    again = copy.deepcopy(result)
    assert again is not result and again.ok and again.stdout == result.stdout


@pytest.mark.parametrize("text", ["", "tab\there", "\0\r\n\\\"'", "é 日本 😀", "e\u0301\x07",
                                  "\x1b\x7f\u00a0\u2028\u200b\ue000\U0010ffff"])
def test_repr_shows_stdout_as_python_shows_a_str(text):
    assert repr(make_result(text)) == f"ExecutionResult(ok=True, stdout={text!r})"


def test_repr_of_a_failure_shows_the_error_not_stdout():
    result = make_result("printed", "ToolError", "fetch", 'line\n"quoted"')
    assert repr(result) == "ExecutionResult(ok=False, error='ToolError in \\'fetch\\': line\\n\"quoted\"')"


WORKER = """
import pickle, sys, quorvane
runs = [quorvane.Interpreter().execute(code) for code in ["print('hi')", "print(1)\\n1 / 0"]]
sys.stdout.buffer.write(pickle.dumps(runs))
"""


def test_results_come_back_from_worker_processes():
    worker = subprocess.run([sys.executable, "-c", WORKER], capture_output=True, check=True)
    ok, failed = pickle.loads(worker.stdout)
    assert (ok.ok, ok.stdout, ok.error) == (True, "hi\n", None)
    assert failed.stdout == "1\n" and type(failed.error) is quorvane.PythonException
    assert (failed.error.type_name, failed.error.lineno) == ("ZeroDivisionError", 2)


@pytest.fixture
def fresh_native():
    """A second instance of the extension module, whose class cache is still empty."""
    spec = importlib.util.find_spec("quorvane._native")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def test_failed_class_lookup_is_reported_and_retried(fresh_native, monkeypatch):
    # The helpers build on the `quorvane._native` that sys.modules holds.
    with monkeypatch.context() as patch:
        patch.setitem(sys.modules, "quorvane._native", fresh_native)
        result = make_result("", "ToolError", "fetch", "boom")
    monkeypatch.delattr(quorvane, "ToolError")
    with pytest.raises(ImportError) as caught:
        result.error
    assert str(caught.value) == ("failed to import exception quorvane.ToolError: "
                                 "module 'quorvane' has no attribute 'ToolError'")

    monkeypatch.setattr(quorvane, "ToolError", 42, raising=False)
    with pytest.raises(ImportError, match="failed to import exception quorvane.ToolError: "):
        result.check()

    monkeypatch.undo()
    assert type(result.error) is quorvane.ToolError
