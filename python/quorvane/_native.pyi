import asyncio
from typing import Any, Callable, final

from . import SandboxError

__version__: str
STATE_FORMAT_VERSION: int

@final
class Config:
    """Resource limits for an [`Interpreter`]."""

    def __init__(
        self,
        max_operations: int | None = None,
        max_while_iterations: int | None = None,
        max_memory_bytes: int | None = None,
        max_stdout_bytes: int | None = None,
        max_concurrent_tools: int | None = None,
        max_execution_time: float | None = None,
        max_recursion_depth: int | None = None,
        max_int_bits: int | None = None,
    ) -> None: ...
    @property
    def max_operations(self) -> int: ...
    @property
    def max_while_iterations(self) -> int: ...
    @property
    def max_memory_bytes(self) -> int: ...
    @property
    def max_stdout_bytes(self) -> int: ...
    @property
    def max_concurrent_tools(self) -> int: ...
    @property
    def max_execution_time(self) -> float | None: ...
    @property
    def max_recursion_depth(self) -> int: ...
    @property
    def max_int_bits(self) -> int: ...

@final
class Tool:
    """A tool with non-default settings."""

    def __init__(self, func: Callable[..., Any], *, parallelizable: bool = False) -> None: ...
    @property
    def func(self) -> Callable[..., Any]: ...
    @property
    def parallelizable(self) -> bool: ...

@final
class ExecutionResult:
    """The outcome of one `execute`."""

    @property
    def ok(self) -> bool: ...
    @property
    def stdout(self) -> str: ...
    @property
    def error(self) -> SandboxError | None: ...
    def check(self) -> ExecutionResult: ...

_Tools = dict[str, Callable[..., Any] | Tool]

@final
class Interpreter:
    """A sandboxed Python interpreter with host tool injection."""

    def __init__(self, *, tools: _Tools | None = None, config: Config | None = None) -> None: ...
    def execute(
        self,
        code: str,
        /,
        variables: dict[str, Any] | None = None,
        *,
        tools: _Tools | None = None,
    ) -> ExecutionResult: ...
    def execute_async(
        self,
        code: str,
        /,
        variables: dict[str, Any] | None = None,
        *,
        tools: _Tools | None = None,
    ) -> asyncio.Future[ExecutionResult]: ...
    def get_variable(self, name: str) -> Any: ...
    def state_keys(self) -> list[str]: ...
    def export_state(self) -> bytes: ...
    def import_state(self, data: bytes) -> None: ...
    def accounted_bytes(self) -> int: ...
    def resident_bytes(self) -> int: ...
