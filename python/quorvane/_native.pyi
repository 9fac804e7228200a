import asyncio
import builtins
from collections.abc import Callable, Mapping
from typing import Any, Self, final

from . import SandboxError

__version__: str
STATE_FORMAT_VERSION: int

@final
class Config:
    """Resource limits for an [`Interpreter`]."""

    def __new__(
        cls,
        max_operations: int | None = None,
        max_while_iterations: int | None = None,
        max_memory_bytes: int | None = None,
        max_stdout_bytes: int | None = None,
        max_concurrent_tools: int | None = None,
        max_execution_time: float | None = None,
        max_recursion_depth: int | None = None,
        max_int_bits: int | None = None,
    ) -> Self: ...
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

    def __new__(cls, func: Callable[..., object], *, parallelizable: bool = False) -> Self: ...
    @property
    def func(self) -> Callable[..., object]: ...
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

# Any mapping type-checks; at run time the tools must be a real dict. `builtins.function` is
# what a type checker infers a dict of functions of different signatures to hold.
_Tools = Mapping[str, Callable[..., object] | builtins.function | Tool]

@final
class Interpreter:
    """A sandboxed Python interpreter with host tool injection."""

    def __new__(cls, *, tools: _Tools | None = None, config: Config | None = None) -> Self: ...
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
