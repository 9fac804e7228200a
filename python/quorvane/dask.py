"""Runs quorvane programs and sessions on a Dask cluster: the optional extra `quorvane[dask]`.

The host brings its own `distributed.Client`, of a `LocalCluster` on one machine or of a real
cluster's scheduler; this module only makes tasks for it.

- `run_many` runs independent programs, each in a fresh `Interpreter`, several to a task so
  that the engine's cost per task is shared, and returns their results in order.
- A `Session` runs one program after another. Its state is the snapshot blob (`state`): each
  step is one task that imports the blob on whichever worker runs it, runs the program and
  returns the result and the new blob. A worker keeps the Interpreter of the step it ran, keyed
  by session and blob digest, and runs the session's next step on it without the import when
  that step comes to it with the same blob.

The engine runs again a task whose worker died. A step then starts again from the blob it was
given, so the session's state and printed outputs are those of one uninterrupted Interpreter;
a tool may be called twice for such a step, and `current_step()`, read inside the tool, names
the step so a host can tell.
"""

from __future__ import annotations

import collections
import contextvars
import hashlib
import inspect
import pickle
import threading
import uuid
from collections.abc import Callable, Coroutine, Iterable, Mapping
from typing import Any

try:
    import cloudpickle  # type: ignore[import-untyped]
    import distributed
except ImportError as _error:
    raise ImportError(f"quorvane.dask needs Dask's distributed ({_error}): install it with "
                      "pip install 'quorvane[dask]'") from _error

from . import SandboxError
from ._native import Config, ExecutionResult, Interpreter, Tool

__all__ = ["run_many", "run_many_async", "Session", "current_step"]

LIMITS = ("max_operations", "max_while_iterations", "max_memory_bytes", "max_stdout_bytes",
          "max_concurrent_tools", "max_execution_time", "max_recursion_depth", "max_int_bits")
# Tasks per worker thread that run_many cuts the programs into: enough that a thread which
# drew short programs takes over work from one that drew long ones.
BATCHES_PER_THREAD = 4
# The Interpreters a worker keeps for the next steps of their sessions, and the memory they may
# account for together; the oldest goes first.
WARM_SESSIONS = 32
WARM_BYTES = 512 * 2**20

_STEP: contextvars.ContextVar[str | None] = contextvars.ContextVar("quorvane_step", default=None)


def current_step() -> str | None:
    """The id of the step or program whose tool is being called, None outside a tool.

    The id is the same when the engine runs the step again after its worker died, so a tool
    with side effects can keep the ids it has served and do its work at most once."""
    return _STEP.get()


# The host side: what travels to the workers is plain data (limits, programs, blobs) and the
# tools pickled as the engine pickles functions, so a lambda or a closure is a tool too.

def _limits(config: Config | None) -> dict[str, Any] | None:
    return None if config is None else {name: getattr(config, name) for name in LIMITS}


def _pack_tools(tools: Mapping[str, Any] | None, config: Config | None) -> bytes | None:
    # Refused as an Interpreter refuses them, here rather than on a worker.
    Interpreter(tools=tools, config=config)
    if not tools:
        return None
    specs = {name: (tool.func, tool.parallelizable) if isinstance(tool, Tool) else (tool, False)
             for name, tool in tools.items()}
    try:
        packed: bytes = cloudpickle.dumps(specs)
        return packed
    except Exception as error:
        raise TypeError(f"the tools cannot be shipped to the workers: {error}") from error


def _programs(programs: Iterable[str]) -> list[str]:
    programs = list(programs)
    for program in programs:
        if not isinstance(program, str):
            raise TypeError(f"programs must be str, not {type(program).__name__}")
    return programs


def _batches(programs: list[str], threads: int) -> list[tuple[int, list[str]]]:
    """The programs cut into runs of neighbours, each with the index of its first."""
    count = min(len(programs), BATCHES_PER_THREAD * max(threads, 1))
    size, extra = divmod(len(programs), count) if count else (0, 0)
    batches, start = [], 0
    for i in range(count):
        end = start + size + (i < extra)
        batches.append((start, programs[start:end]))
        start = end
    return batches


def _remote(name: str) -> Callable[..., Any]:
    """The task that runs the worker function `name` of this module.

    It is made inside a function so that the engine pickles it by value: a worker without
    quorvane can still load it, and fails with a text that says what is missing."""

    def on_worker(*args: Any) -> Any:
        try:
            import quorvane.dask as module
        except ImportError as error:
            try:
                where = f"the worker at {distributed.get_worker().address}"
            except Exception:
                where = "a worker"
            raise RuntimeError(f"quorvane is not installed on {where} ({error}): install "
                               "quorvane[dask] there, the version the client has") from None
        return getattr(module, name)(*args)

    on_worker.__name__ = on_worker.__qualname__ = f"quorvane-{name.strip('_')}"
    return on_worker


_RUN_BATCH = _remote("_run_batch")
_RUN_STEP = _remote("_run_step")


def _submit_batches(client: distributed.Client, programs: list[str], threads: int,
                    config: Config | None, tools: Mapping[str, Any] | None,
                    batch_size: int | None = None) -> list[distributed.Future[Any]]:
    limits, packed = _limits(config), _pack_tools(tools, config)
    if batch_size is None:
        batches = _batches(programs, threads)
    else:
        batches = [(i, programs[i:i + batch_size]) for i in range(0, len(programs), batch_size)]
    run = uuid.uuid4().hex
    # One map, so the scheduler receives every task in one message.
    count = len(batches)
    futures: list[distributed.Future[Any]] = client.map(
        _RUN_BATCH, [run] * count, [first for first, _ in batches], [b for _, b in batches],
        [limits] * count, [packed] * count, pure=False,
        key=[f"quorvane-programs-{run}-{first}" for first, _ in batches])
    return futures


def _flatten(batches: list[bytes]) -> list[ExecutionResult]:
    return [result for batch in batches for result in pickle.loads(batch)]


def run_many(client: distributed.Client, programs: Iterable[str], *,
             config: Config | None = None,
             tools: Mapping[str, Any] | None = None) -> list[ExecutionResult]:
    """Runs each program in a fresh Interpreter on the cluster; their results, in order.

    A program's failure is data in its result, as in `Interpreter.execute`. `config` and
    `tools` are those of each Interpreter; the tools are copied to the workers, so a tool's
    own state is not shared between programs."""
    programs = _programs(programs)
    if not programs:
        return []
    threads = sum(client.nthreads().values())
    return _flatten(client.gather(_submit_batches(client, programs, threads, config, tools)))


async def run_many_async(client: distributed.Client, programs: Iterable[str], *,
                         config: Config | None = None,
                         tools: Mapping[str, Any] | None = None) -> list[ExecutionResult]:
    """`run_many` for an asynchronous client (`Client(..., asynchronous=True)`)."""
    programs = _programs(programs)
    if not programs:
        return []
    threads = sum((await client.nthreads()).values())
    futures = _submit_batches(client, programs, threads, config, tools)
    return _flatten(await client.gather(futures))


class Session:
    """A sequence of programs sharing their variables, as one Interpreter's runs do, whose
    steps run on whichever worker the engine chooses.

    `state` is the snapshot blob the next step starts from; setting it (a blob kept from an
    earlier session, say) makes the next step start from that one. A step whose blob the
    worker's `import_state` refuses, or whose state cannot be exported, raises that error from
    `execute` and leaves the session at its last good blob. Steps of one session run one after
    another."""

    def __init__(self, client: distributed.Client, *, config: Config | None = None,
                 tools: Mapping[str, Any] | None = None) -> None:
        self.client = client
        self.id = uuid.uuid4().hex
        self._limits = _limits(config)
        self._tools = _pack_tools(tools, config)
        self._state = self._good = Interpreter(config=config).export_state()
        self._steps = 0
        self._running = threading.Lock()

    @property
    def state(self) -> bytes:
        return self._state

    @state.setter
    def state(self, blob: bytes) -> None:
        if not isinstance(blob, bytes):
            raise TypeError(f"state must be bytes, not {type(blob).__name__}")
        self._state = blob

    def execute(self, code: str) -> ExecutionResult:
        """Runs `code` as the session's next step and returns its result."""
        future = self._submit(code)
        try:
            outcome = future.result()
        except BaseException:
            self._failed()
            raise
        return self._finish(outcome)

    def execute_async(self, code: str) -> Coroutine[Any, Any, ExecutionResult]:
        """`execute` for an asynchronous client (`Client(..., asynchronous=True)`): the step is
        submitted at once, and the coroutine returned resolves to its result."""
        return self._awaited(self._submit(code))

    async def _awaited(self, future: distributed.Future[Any]) -> ExecutionResult:
        try:
            outcome = await future
        except BaseException:
            self._failed()
            raise
        return self._finish(outcome)

    def _submit(self, code: str) -> distributed.Future[Any]:
        if not isinstance(code, str):
            raise TypeError(f"code must be str, not {type(code).__name__}")
        if not self._running.acquire(blocking=False):
            raise RuntimeError("this Session is running a step: the steps of a session run one "
                               "after another")
        self._steps += 1
        step = f"{self.id}:{self._steps}"
        digest = _digest(self._state)
        try:
            return self.client.submit(_RUN_STEP, self.id, step, self._state, digest, code,
                                      self._limits, self._tools, pure=False,
                                      key=f"quorvane-step-{step}-{uuid.uuid4().hex[:8]}")
        except BaseException:
            self._running.release()
            raise

    def _failed(self) -> None:
        self._state = self._good
        self._running.release()

    def _finish(self, outcome: tuple[bool, ExecutionResult, Any]) -> ExecutionResult:
        self._running.release()
        done, result, after = outcome
        if not done:
            # The step's blob imported, but its new state could not be exported.
            self._good = self._state
            raise after
        self._state = self._good = after
        return result


def _digest(blob: bytes) -> bytes:
    return hashlib.blake2b(blob, digest_size=16).digest()


# The worker side.

def _with_step(func: Callable[..., Any], step: str) -> Callable[..., Any]:
    """`func` called with `current_step()` naming `step`, also inside a coroutine it returns,
    which the Interpreter awaits on its own event loop."""

    def call(**arguments: Any) -> Any:
        token = _STEP.set(step)
        try:
            result = func(**arguments)
        finally:
            _STEP.reset(token)
        return _awaited(result, step) if inspect.isawaitable(result) else result

    return call


async def _awaited(awaitable: Any, step: str) -> Any:
    _STEP.set(step)
    return await awaitable


def _unpack_tools(packed: bytes | None) -> dict[str, tuple[Callable[..., Any], bool]]:
    return {} if packed is None else cloudpickle.loads(packed)  # type: ignore[no-any-return]


def _tools_of(specs: dict[str, tuple[Callable[..., Any], bool]], step: str) -> dict[str, Tool]:
    return {name: Tool(_with_step(func, step), parallelizable=parallel)
            for name, (func, parallel) in specs.items()}


def _config(limits: dict[str, Any] | None) -> Config | None:
    return None if limits is None else Config(**limits)


def _run_batch(run: str, first: int, programs: list[str], limits: dict[str, Any] | None,
               packed: bytes | None) -> bytes:
    """The results of a batch, pickled together: the engine would pickle each on its own,
    which costs more than running a short program."""
    config, specs = _config(limits), _unpack_tools(packed)
    results = [Interpreter(config=config).execute(program,
                                                  tools=_tools_of(specs, f"{run}:{first + i}"))
               for i, program in enumerate(programs)]
    return pickle.dumps(results)


class _WarmInterpreters:
    """The worker's Interpreters left by the last step of their sessions, by session id, each
    with the digest of the blob it exported. A step takes its session's out, so no two steps
    share one."""

    def __init__(self) -> None:
        self._lock = threading.Lock()
        self._kept: collections.OrderedDict[str, tuple[bytes, Interpreter]] = \
            collections.OrderedDict()

    def take(self, session: str, digest: bytes) -> Interpreter | None:
        with self._lock:
            kept = self._kept.pop(session, None)
        return kept[1] if kept is not None and kept[0] == digest else None

    def keep(self, session: str, digest: bytes, interpreter: Interpreter) -> None:
        with self._lock:
            self._kept[session] = (digest, interpreter)
            held = sum(i.accounted_bytes() for _, i in self._kept.values())
            while len(self._kept) > WARM_SESSIONS or (held > WARM_BYTES and len(self._kept) > 1):
                _, (_, oldest) = self._kept.popitem(last=False)
                held -= oldest.accounted_bytes()


_WARM = _WarmInterpreters()


def _run_step(session: str, step: str, blob: bytes, digest: bytes, code: str,
              limits: dict[str, Any] | None, packed: bytes | None) -> tuple[Any, ...]:
    """One step: (True, result, new blob), or (False, result, the export's error)."""
    interpreter = _WARM.take(session, digest)
    if interpreter is None:
        interpreter = Interpreter(config=_config(limits))
        interpreter.import_state(blob)
    result = interpreter.execute(code, tools=_tools_of(_unpack_tools(packed), step))
    try:
        after = interpreter.export_state()
    except SandboxError as error:
        return False, result, error
    _WARM.keep(session, _digest(after), interpreter)
    return True, result, after
