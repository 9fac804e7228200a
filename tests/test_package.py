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
]
# The classes of the Python exception types, each a PythonException of its type by default.
PYTHON_TYPE_CLASSES = {
    "SandboxNameError": "NameError",
    "SandboxTypeError": "TypeError",
    "SandboxValueError": "ValueError",
    "SandboxAttributeError": "AttributeError",
    "SandboxAssertionError": "AssertionError",
}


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


@pytest.mark.parametrize("name, type_name", PYTHON_TYPE_CLASSES.items())
def test_python_type_classes_are_python_exceptions_of_their_type(name, type_name):
    cls = getattr(quorvane, name)
    assert issubclass(cls, quorvane.PythonException)
    assert cls(f"{type_name}: m").type_name == type_name
    error = cls("UnboundLocalError: m", "UnboundLocalError")
    assert error.type_name == "UnboundLocalError"
    assert error.args == ("UnboundLocalError: m", "UnboundLocalError")


def test_a_python_exception_names_its_type():
    with pytest.raises(TypeError, match="missing 1 required positional argument: 'type_name'"):
        quorvane.PythonException("ZeroDivisionError: division by zero")


def test_the_depth_limit_is_a_limit():
    assert issubclass(quorvane.RecursionLimitError, quorvane.LimitExceededError)


@pytest.mark.parametrize("message, lineno", [
    ("NameError: name 'x' is not defined (at line 12)", 12),
    ("ValueError: says (at line 3) (at line 4)", 4),
    ("ValueError: (at line 3) is not at the end", None),
    ("RecursionError: maximum recursion depth exceeded (50)", None),
])
def test_lineno_is_the_line_the_message_ends_with(message, lineno):
    assert quorvane.SandboxError(message).lineno == lineno
    assert quorvane.ToolError(message, "t").lineno == lineno
