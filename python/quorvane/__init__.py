"""quorvane: a sandboxed interpreter for a subset of Python.

Create an `Interpreter`, run untrusted source under hard limits, and read back
the captured output and a structured error.
"""

import re as _re

# The line a failure was stamped with, at the end of its message.
_LINE = _re.compile(r" \(at line (\d+)\)$")


class SandboxError(Exception):
    """Base of every error the sandbox reports to the host. `lineno` is the line of the
    statement it left, the one its message ends " (at line N)" with; None where there is none."""

    def __init__(self, message: str, *args: object) -> None:
        super().__init__(message, *args)
        self.message = message
        line = _LINE.search(message)
        self.lineno: int | None = int(line.group(1)) if line else None

    def __str__(self) -> str:
        return self.message


class SandboxSyntaxError(SandboxError):
    """The source did not parse."""


class SecurityError(SandboxError):
    """The code reached something the sandbox refuses."""


class SandboxRuntimeError(SandboxError):
    """A runtime failure of the interpreter itself."""


class LimitExceededError(SandboxError):
    """A configured limit (operations, memory, output, time, depth, ...) was exceeded."""


class RecursionLimitError(LimitExceededError):
    """The call or nesting depth passed `max_recursion_depth`."""

    def __init__(self, message: str, limit: int) -> None:
        super().__init__(message, limit)
        self.limit = limit


class ToolError(SandboxError):
    """A host tool failed or ran past its time budget."""

    def __init__(self, message: str, tool_name: str) -> None:
        super().__init__(message, tool_name)
        self.tool_name = tool_name


class PythonException(SandboxError):
    """A Python exception the sandboxed program left uncaught, whoever raised it: the
    interpreter, a builtin, a module function or a raise statement. `type_name` is its class
    name. A NameError, TypeError, ValueError, AttributeError or AssertionError (or a builtin
    subclass of one) arrives as the subclass of this class named after it."""

    def __init__(self, message: str, type_name: str) -> None:
        super().__init__(message, type_name)
        self.type_name = type_name


class SandboxNameError(PythonException):
    """An uncaught NameError: a name was not defined."""

    def __init__(self, message: str, type_name: str = "NameError") -> None:
        super().__init__(message, type_name)


class SandboxTypeError(PythonException):
    """An uncaught TypeError: a value of the wrong type."""

    def __init__(self, message: str, type_name: str = "TypeError") -> None:
        super().__init__(message, type_name)


class SandboxValueError(PythonException):
    """An uncaught ValueError: a value of the right type but a wrong value."""

    def __init__(self, message: str, type_name: str = "ValueError") -> None:
        super().__init__(message, type_name)


class SandboxAttributeError(PythonException):
    """An uncaught AttributeError: an attribute was missing."""

    def __init__(self, message: str, type_name: str = "AttributeError") -> None:
        super().__init__(message, type_name)


class SandboxAssertionError(PythonException):
    """An uncaught AssertionError: an assert statement failed."""

    def __init__(self, message: str, type_name: str = "AssertionError") -> None:
        super().__init__(message, type_name)


class StateFormatError(SandboxError):
    """An exported state blob has another format version."""

    def __init__(self, message: str, found: int, expected: int) -> None:
        super().__init__(message, found, expected)
        self.found = found
        self.expected = expected


from ._native import (  # noqa: E402
    STATE_FORMAT_VERSION,
    Config,
    ExecutionResult,
    Interpreter,
    Tool,
    __version__,
)

__all__ = [
    "STATE_FORMAT_VERSION",
    "__version__",
    "Config",
    "Tool",
    "ExecutionResult",
    "Interpreter",
    "SandboxError",
    "SandboxSyntaxError",
    "SecurityError",
    "SandboxRuntimeError",
    "LimitExceededError",
    "RecursionLimitError",
    "ToolError",
    "SandboxNameError",
    "SandboxTypeError",
    "SandboxValueError",
    "SandboxAttributeError",
    "SandboxAssertionError",
    "PythonException",
    "StateFormatError",
]
