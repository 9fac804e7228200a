"""quorvane: a sandboxed interpreter for a subset of Python.

Create an `Interpreter`, run untrusted source under hard limits, and read back
the captured output and a structured error.
"""


class SandboxError(Exception):
    """Base of every error the sandbox reports to the host."""

    def __init__(self, message: str, *args: object) -> None:
        super().__init__(message, *args)
        self.message = message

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
    """A configured limit (operations, memory, output, time, ...) was exceeded."""


class RecursionLimitError(SandboxError):
    """The call or nesting depth passed `max_recursion_depth`."""

    def __init__(self, message: str, limit: int) -> None:
        super().__init__(message, limit)
        self.limit = limit


class ToolError(SandboxError):
    """A host tool failed or ran past its time budget."""

    def __init__(self, message: str, tool_name: str) -> None:
        super().__init__(message, tool_name)
        self.tool_name = tool_name


class SandboxNameError(SandboxError):
    """A name was not defined."""


class SandboxTypeError(SandboxError):
    """The interpreter itself refused a value of the wrong type: arguments that do not bind
    to a function defined in sandboxed source, an unhashable key, raising what is no
    exception. A TypeError raised as a Python exception (by a builtin, a module function or
    the program) and left uncaught is a `PythonException` instead."""


class SandboxValueError(SandboxError):
    """The interpreter itself refused a value of the right type but a wrong value; a
    ValueError raised as a Python exception and left uncaught is a `PythonException`."""


class SandboxAttributeError(SandboxError):
    """An attribute was missing."""


class SandboxAssertionError(SandboxError):
    """An assert statement failed."""


class PythonException(SandboxError):
    """A Python exception the sandboxed program left uncaught, whoever raised it: a builtin,
    a module function or a raise statement. `type_name` is its class name."""

    def __init__(self, message: str, type_name: str) -> None:
        super().__init__(message, type_name)
        self.type_name = type_name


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
