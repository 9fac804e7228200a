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
    """The source did not parse, or broke a rule Python checks before running it. `lineno` and
    `offset` say where, as CPython's SyntaxError does (the 1-based line, and the 1-based
    character column or 0 for the line as a whole); None when not known."""

    def __init__(self, message: str, lineno: int | None = None,
                 offset: int | None = None) -> None:
        super().__init__(message)
        self.lineno = lineno
        self.offset = offset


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

    # The type a subclass stands for, its `type_name` when none is given.
    _stands_for: str | None = None

    def __init__(self, message: str, type_name: str | None = None) -> None:
        type_name = type_name or self._stands_for
        if type_name is None:
            raise TypeError(f"{type(self).__name__}() missing 1 required positional argument: "
                            "'type_name'")
        super().__init__(message, type_name)
        self.type_name = type_name


class SandboxNameError(PythonException):
    """An uncaught NameError: a name was not defined."""

    _stands_for = "NameError"


class SandboxTypeError(PythonException):
    """An uncaught TypeError: a value of the wrong type."""

    _stands_for = "TypeError"


class SandboxValueError(PythonException):
    """An uncaught ValueError: a value of the right type but a wrong value."""

    _stands_for = "ValueError"


class SandboxAttributeError(PythonException):
    """An uncaught AttributeError: an attribute was missing."""

    _stands_for = "AttributeError"


class SandboxAssertionError(PythonException):
    """An uncaught AssertionError: an assert statement failed."""

    _stands_for = "AssertionError"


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
