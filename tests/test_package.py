import pytest

import quorvane


def test_module_constants():
    assert quorvane.__version__ == "0.4.1"
    assert quorvane.STATE_FORMAT_VERSION == 16
    assert quorvane._native.__version__ == "0.4.1"


SINGLE_ARGUMENT = [
    "SandboxSyntaxError",
    "SecurityError",
    "SandboxRuntimeError",
    "LimitExceededError",
    "SandboxNameError",
    "SandboxTypeError",
    "SandboxValueError",
    "SandboxAttributeError",
    "SandboxAssertionError",
]


@pytest.mark.parametrize("name", SINGLE_ARGUMENT)
def test_single_argument_classes(name):
    cls = getattr(quorvane, name)
    error = cls("NameError: name 'x' is not defined")
    assert isinstance(error, quorvane.SandboxError)
    assert isinstance(error, Exception)
    assert str(error) == "NameError: name 'x' is not defined"
    assert error.args == ("NameError: name 'x' is not defined",)


@pytest.mark.parametrize(
    "name, args, attributes",
    [
        ("RecursionLimitError", ("RecursionError: maximum recursion depth exceeded (50)", 50),
         {"limit": 50}),
        ("ToolError", ("ToolError in 'fetch': boom", "fetch"), {"tool_name": "fetch"}),
        ("PythonException", ("ZeroDivisionError: division by zero", "ZeroDivisionError"),
         {"type_name": "ZeroDivisionError"}),
        ("StateFormatError", ("interpreter state format superseded", 15, 16),
         {"found": 15, "expected": 16}),
    ],
)
def test_classes_with_extra_arguments(name, args, attributes):
    error = getattr(quorvane, name)(*args)
    assert isinstance(error, quorvane.SandboxError)
    assert str(error) == args[0]
    assert error.args == args
    for attribute, value in attributes.items():
        assert getattr(error, attribute) == value
