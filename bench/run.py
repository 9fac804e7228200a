"""Times the sandbox against the host CPython, both in this process, and prints one line per
benchmark with the ratio, then the geometric mean of each program group: the pyperformance
ports, the agent programs and the algorithm programs. The sandbox has a host tool registered, as
an agent's Interpreter has; one row times a module-level loop in the sandbox with the tool and
without.

The host runs `exec` of code compiled beforehand; the sandbox runs `Interpreter.execute` on an
interpreter made beforehand. The two sides alternate, each keeps its best of several runs, and
their outputs must match. What a run leaves (the namespace, the interpreter) is dropped after its
time is taken, on both sides.
"""

import argparse
import contextlib
import io
import math
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import inprocess  # noqa: E402

GROUPS = ["tools", "micro", "ports", "agent", "algorithms"]


def host_run(code, outputs: list) -> dict:
    out = io.StringIO()
    namespace = {"__name__": "__main__"}
    with contextlib.redirect_stdout(out):
        exec(code, namespace)
    outputs.append(out.getvalue())
    return namespace


def sandbox_run(interpreter, source: str, outputs: list):
    result = interpreter.execute(source)
    outputs.append(result.stdout if result.ok else f"{result.stdout}<error: {result.error!r}>")
    return interpreter


def config(quorvane):
    return quorvane.Config(max_operations=10**12, max_while_iterations=10**12,
                           max_memory_bytes=4 << 30, max_stdout_bytes=1 << 24,
                           max_recursion_depth=10**6)


def compare(quorvane, name: str, source: str, repeat: int) -> float | None:
    """Prints one line for a benchmark and returns its ratio (None when the outputs differ)."""
    code = compile(source, name, "exec")
    # A fresh interpreter for each round, made beforehand; each is dropped after its round, as
    # the host's namespace is.
    interpreters = [inprocess.interpreter(quorvane, config(quorvane)) for _ in range(repeat)]
    host_outs, ours_outs = [], []
    best = inprocess.best_of({
        "host": lambda: host_run(code, host_outs),
        "ours": lambda: sandbox_run(interpreters.pop(), source, ours_outs),
    }, repeat)
    host_best, ours_best = best["host"], best["ours"]
    host_out, ours_out = host_outs[-1], ours_outs[-1]
    ratio = ours_best / host_best
    if ours_out != host_out:
        print(f"{name:28} host {host_best * 1e3:8.1f} ms  OUTPUT DIFFERS: "
              f"{ours_out[-200:]!r} vs {host_out[-200:]!r}", flush=True)
        return None
    print(f"{name:28} host {host_best * 1e3:8.1f} ms  ours {ours_best * 1e3:8.1f} ms  "
          f"ratio {ratio:6.2f}x", flush=True)
    return ratio


def geometric_mean(ratios: list) -> float:
    return math.exp(sum(math.log(r) for r in ratios) / len(ratios))


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/py", help="the CMake build directory")
    parser.add_argument("--repeat", type=int, default=3, help="runs per side; the best counts")
    parser.add_argument("--only", default="", help="run only benchmarks whose name contains this")
    parser.add_argument("--no-parse", action="store_true", help="skip the parser benchmark")
    parser.add_argument("--group", choices=GROUPS, action="append",
                        help="run only these groups (repeatable); all of them by default")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    quorvane = inprocess.load(build)
    import benchmarks

    if not args.no_parse and not args.only and not args.group:
        print(f"parse: {benchmarks.parse(build)}", flush=True)

    groups = args.group or GROUPS
    print(f"({inprocess.TOOLS_NOTE})", flush=True)
    if "tools" in groups:
        run_tools(quorvane, benchmarks, args)
    if "micro" in groups:
        run_micro(quorvane, benchmarks, args)
    if "ports" in groups:
        run_group(quorvane, "programs (pyperformance ports)", benchmarks.PROGRAMS, args)
    if "agent" in groups:
        run_group(quorvane, "agent programs", benchmarks.AGENT_PROGRAMS, args)
    if "algorithms" in groups:
        run_group(quorvane, "algorithm programs", benchmarks.ALGORITHM_PROGRAMS, args)


def run_tools(quorvane, benchmarks, args) -> None:
    """The module-level loop in the sandbox with the host tool registered and without, and the
    host's time for it."""
    source = benchmarks.MODULE_LOOP
    code = compile(source, "module loop", "exec")
    with_tools = [inprocess.interpreter(quorvane, config(quorvane)) for _ in range(args.repeat)]
    without = [inprocess.interpreter(quorvane, config(quorvane), tools=None)
               for _ in range(args.repeat)]
    outputs: list = []
    best = inprocess.best_of({
        "host": lambda: host_run(code, outputs),
        "tools": lambda: sandbox_run(with_tools.pop(), source, outputs),
        "none": lambda: sandbox_run(without.pop(), source, outputs),
    }, args.repeat)
    assert len(set(outputs)) == 1, set(outputs)
    print(f"{'module loop, tool vs none':28} host {best['host'] * 1e3:8.1f} ms  "
          f"tool {best['tools'] * 1e3:8.1f} ms  none {best['none'] * 1e3:8.1f} ms  "
          f"ratio {best['tools'] / best['none']:6.2f}x", flush=True)


def run_micro(quorvane, benchmarks, args) -> None:
    print("-- micro-benchmarks", flush=True)
    micro = [compare(quorvane, name, source, args.repeat)
             for name, source in benchmarks.MICRO if args.only in name]
    micro = [r for r in micro if r is not None]
    if micro:
        print(f"{'micro geometric mean':28} {geometric_mean(micro):.2f}x", flush=True)


def run_group(quorvane, title: str, paths: list, args) -> None:
    """Times every program of a group and prints the group's geometric mean and its worst."""
    paths = [path for path in paths if args.only in path.stem]
    if not paths:
        return
    print(f"-- {title}", flush=True)
    ratios, failed = [], 0
    for path in paths:
        ratio = compare(quorvane, path.stem, path.read_text(), args.repeat)
        if ratio is None:
            failed += 1
        else:
            ratios.append(ratio)
    if ratios:
        worst = max(ratios)
        note = f", {failed} with differing output" if failed else ""
        print(f"{'geometric mean':28} {geometric_mean(ratios):.2f}x over {len(ratios)} programs "
              f"(worst {worst:.2f}x{note})", flush=True)


if __name__ == "__main__":
    main()
