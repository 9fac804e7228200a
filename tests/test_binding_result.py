import importlib.util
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
     ("NameError: name 'x' is not defined",), {}),
    ("TypeError", ("bad operand",), "SandboxTypeError", ("TypeError: bad operand",), {}),
    ("ValueError", ("bad value",), "SandboxValueError", ("ValueError: bad value",), {}),
    ("AttributeError", ("no attr",), "SandboxAttributeError", ("AttributeError: no attr",), {}),
    ("AssertionError", ("",), "SandboxAssertionError", ("AssertionError: ",), {}),
    ("Exception", ("ZeroDivisionError", "division by zero"), "PythonException",
     ("ZeroDivisionError: division by zero", "ZeroDivisionError"),
     {"type_name": "ZeroDivisionError"}),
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
    assert repr(result) == 'ExecutionResult(ok=False, error="{}")'.format(
        args[0].replace('"', '\\"'))


def test_successful_result():
    result = make_result("three\nlines\n")
    assert result.ok is True
    assert result.error is None
    assert result.check() is result
    assert result.stdout == "three\nlines\n"
    assert repr(result) == 'ExecutionResult(ok=True, stdout="three\\nlines\\n")'


@pytest.mark.parametrize(
    "text, shown",
    [
        ("", ""),
        ("tab\there", "tab\\there"),
        ("\0\r\n\\\"", "\\0\\r\\n\\\\\\\""),
        ("it's", "it's"),
        ("é 日本 😀", "é 日本 😀"),
        ("e\u0301", "e\\u{301}"),  # a combining mark
        ("\x1b\x7f", "\\u{1b}\\u{7f}"),  # controls
        ("\u00a0\u2028\u200b", "\\u{a0}\\u{2028}\\u{200b}"),  # separators and a format character
        ("\ue000\U0010ffff", "\\u{e000}\\u{10ffff}"),  # private use, unassigned
    ],
)
def test_repr_quotes_stdout(text, shown):
    assert repr(make_result(text)) == f'ExecutionResult(ok=True, stdout="{shown}")'


def test_repr_of_a_failure_shows_the_error_not_stdout():
    result = make_result("printed", "ToolError", "fetch", 'line\n"quoted"')
    assert repr(result) == 'ExecutionResult(ok=False, error="ToolError in \'fetch\': line\\n\\"quoted\\"")'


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
