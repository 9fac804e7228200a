"""Sorting against the host: list.sort of random floats, of sorted and reversed input, of strs,
and sorted() with a key giving tuples, each timed in this process on the same data for both
sides, interleaved, best of several rounds; the figure is our time over the host's."""

import argparse
import random

import inprocess

N = 100_000

SETUP = {
    "random floats": "data = [random() for _ in range(N)]",
    "already sorted": "data = sorted(random() for _ in range(N))",
    "reversed": "data = sorted((random() for _ in range(N)), reverse=True)",
    "strs": "data = [str(random()) for _ in range(N)]",
    "keyed tuples": "data = [(int(random() * 100), random()) for _ in range(N)]",
}
SORT = {
    "keyed tuples": "out = sorted(data, key=lambda t: (t[1], t[0]))",
}
DEFAULT_SORT = "work = list(data)\nwork.sort()"


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/py", help="the CMake build directory")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    quorvane = inprocess.load(args.build)
    config = quorvane.Config(max_operations=10**12, max_memory_bytes=2**33)
    print(f"-- sorting ({inprocess.TOOLS_NOTE})", flush=True)
    for name, setup in SETUP.items():
        rng = random.Random(7)
        values = [rng.random() for _ in range(2 * N)]
        source = SORT.get(name, DEFAULT_SORT)
        host_globals = {"N": N, "random": iter(values).__next__}
        exec(setup, host_globals)
        host_code = compile(source, "<bench>", "exec")
        ours = inprocess.interpreter(quorvane, config)
        prelude = setup.replace("random()", "next(values)")
        result = ours.execute("values = iter(v)\nN = n\n" + prelude, {"v": values, "n": N})
        assert result.error is None, result.error

        def host():
            exec(host_code, host_globals)

        def sandbox():
            outcome = ours.execute(source)
            assert outcome.error is None, outcome.error

        best = inprocess.best_of({"ours": sandbox, "host": host}, args.rounds)
        print(
            f"sort {name} ({N} items): ours {best['ours'] * 1e3:.2f} ms, "
            f"host {best['host'] * 1e3:.2f} ms, ratio {best['ours'] / best['host']:.2f}x",
            flush=True,
        )


if __name__ == "__main__":
    main()
