"""The timing helper of the benchmarks: loads the extension of a given CMake build directory
into this process, and times callables against each other in it, interleaved, best of several
rounds (no process start-up on either side). The sandbox side always has a host tool registered,
as an agent's Interpreter has."""

import pathlib
import statistics
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent


def load(build):
    """The `quorvane` package with the extension of `build` (not the editable install's); the
    installed package when `build` is None."""
    if build is not None:
        build_dir = pathlib.Path(build).resolve()
        package = build_dir / "pkg" / "quorvane"
        package.mkdir(parents=True, exist_ok=True)
        for source in list((ROOT / "python" / "quorvane").iterdir()) + list(
            build_dir.glob("_native*.so")
        ):
            if source.is_file():
                target = package / source.name
                target.unlink(missing_ok=True)
                target.symlink_to(source)
        sys.meta_path[:] = [
            f for f in sys.meta_path if not type(f).__name__.startswith("ScikitBuild")
        ]
        sys.path.insert(0, str(build_dir / "pkg"))
    import quorvane

    return quorvane


def lookup(**kwargs):
    """The host tool every benchmark interpreter has: registered, never called by the programs."""
    return kwargs


TOOLS = {"lookup": lookup}
TOOLS_NOTE = f"sandbox side: host tool {', '.join(TOOLS)} registered"


def interpreter(quorvane, config=None, tools=TOOLS):
    """A sandbox interpreter as the benchmarks run it: with the host tools, unless `tools` is
    None."""
    return quorvane.Interpreter(config=config, tools=tools)


def timed(fn) -> float:
    """The time of one call of `fn`, in seconds. What the call returns (the state a run leaves:
    the host's namespace, the sandbox's interpreter) is dropped after the clock stops, so neither
    side's teardown is timed."""
    start = time.perf_counter()
    left = fn()
    elapsed = time.perf_counter() - start
    del left
    return elapsed


def median_us(fn, calls: int) -> float:
    """The median time of one call of `fn`, in microseconds."""
    times = []
    clock = time.perf_counter_ns
    for _ in range(calls):
        start = clock()
        fn()
        times.append(clock() - start)
    return statistics.median(times) / 1000


def best_of(cases: dict, rounds: int, measure=timed) -> dict:
    """`measure(fn)` for each case, the cases interleaved in each round; the best per case."""
    best = {name: float("inf") for name in cases}
    for _ in range(rounds):
        for name, fn in cases.items():
            best[name] = min(best[name], measure(fn))
    return best
