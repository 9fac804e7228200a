"""Start-up latency: a new Interpreter running `x = 1`, a reused one, and the host's compile
and exec of the same line, each the median of many calls, best of several interleaved rounds."""

import argparse

import inprocess

SOURCE = "x = 1"

ASYNCIO = """
import asyncio
async def main():
    return 1
asyncio.run(main())
"""


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/py", help="the CMake build directory")
    parser.add_argument("--calls", type=int, default=20000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    quorvane = inprocess.load(args.build)
    reused = inprocess.interpreter(quorvane)

    print(f"-- start-up ({inprocess.TOOLS_NOTE})", flush=True)

    def host():
        exec(compile(SOURCE, "<bench>", "exec"), {})

    cases = {
        "new": lambda: inprocess.interpreter(quorvane).execute(SOURCE),
        "reused": lambda: reused.execute(SOURCE),
        "host": host,
    }
    best = inprocess.best_of(cases, args.rounds, lambda fn: inprocess.median_us(fn, args.calls))
    print(
        f"start-up: new Interpreter + execute({SOURCE!r}) {best['new']:.2f} us, "
        f"reused {best['reused']:.2f} us, host compile+exec {best['host']:.2f} us "
        f"(new/host {best['new'] / best['host']:.2f}x; median of {args.calls}, "
        f"best of {args.rounds})",
        flush=True,
    )
    # The first `import asyncio` of a new Interpreter, against the host's (its module is cached).
    code = compile(ASYNCIO, "<bench>", "exec")
    cases = {
        "new": lambda: inprocess.interpreter(quorvane).execute(ASYNCIO),
        "reused": lambda: reused.execute(ASYNCIO),
        "host": lambda: exec(code, {}),
    }
    calls = max(args.calls // 100, 20)
    best = inprocess.best_of(cases, args.rounds, lambda fn: inprocess.median_us(fn, calls))
    print(
        f"asyncio: new Interpreter + import asyncio + asyncio.run {best['new']:.1f} us, "
        f"reused {best['reused']:.1f} us, host {best['host']:.1f} us "
        f"(new/host {best['new'] / best['host']:.2f}x; median of {calls}, best of {args.rounds})",
        flush=True,
    )


if __name__ == "__main__":
    main()
