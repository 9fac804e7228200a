"""Throughput of short agent-style programs through quorvane.dask on a LocalCluster of 1, 2 and
4 worker processes (one thread each), against one process running them on a thread pool of the
same size; and the engine's cost per program, with the programs batched as run_many batches
them and with one task per program (on the first 1000 programs). Each side keeps its best of
three rounds.

The engine's cost per program is the worker time a program takes on the cluster beyond the
time it runs for: workers x cluster time, less the time one worker takes to run all the
programs itself (timed inside it), divided by the number of programs.
"""

import argparse
import concurrent.futures
import logging
import os
import pathlib
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import inprocess  # noqa: E402

# Short programs of the kind an agent sends: parse a record, call a tool, aggregate, format.
SHAPES = [
    "import json\nrow = json.loads('{{\"id\": {i}, \"tags\": [\"a\", \"b\"], \"qty\": {q}}}')\n"
    "print(row['id'], len(row['tags']), row['qty'] * 2)",
    "prices = lookup(item='p{i}')\ntotal = sum(v for v in prices.values())\n"
    "print(f'{{total:.2f}}')",
    "import re\nline = 'GET /api/v1/items/{i} 200 {q}ms'\n"
    "m = re.match(r'(\\w+) (\\S+) (\\d+) (\\d+)ms', line)\n"
    "print(m.group(1), m.group(3), int(m.group(4)) + 1)",
    "words = 'the quick brown fox jumps over the lazy dog {i}'.split()\ncounts = {{}}\n"
    "for w in words:\n    counts[w] = counts.get(w, 0) + 1\nprint(sorted(counts.items())[:3])",
    "from dataclasses import dataclass\n@dataclass\nclass Item:\n    name: str\n    qty: int\n"
    "items = [Item(f'n{{k}}', k * {q}) for k in range(8)]\nprint(max(items, key=lambda x: x.qty))",
    "def fib(n):\n    return n if n < 2 else fib(n - 1) + fib(n - 2)\nprint(fib(12 + {i} % 3))",
    "try:\n    value = int('x{i}')\nexcept ValueError as e:\n    print('bad input:', e)",
    "rows = [(k, k * k % 7) for k in range({q} * 4)]\nprint(sum(b for _, b in rows), rows[-1])",
]


# One task per program costs so much more that a part of the programs shows it.
UNBATCHED = 1000


def programs(count):
    return [SHAPES[i % len(SHAPES)].format(i=i, q=i % 13 + 1) for i in range(count)]


def prices(item):
    return {"base": len(item) * 1.5, "tax": 0.2}


# Each side keeps its best of this many rounds.
ROUNDS = 3


def pool_time(quorvane, sources, threads, tools):
    def run(source):
        return quorvane.Interpreter(tools=tools).execute(source)

    best = float("inf")
    with concurrent.futures.ThreadPoolExecutor(threads) as pool:
        for _ in range(ROUNDS):
            start = time.perf_counter()
            results = list(pool.map(run, sources))
            best = min(best, time.perf_counter() - start)
    return best, results


def run_inside(sources, packed):
    """The time a worker takes to run `sources` as a task of run_many runs them."""
    import quorvane.dask as qd

    start = time.perf_counter()
    qd._run_batch("bench", 0, sources, None, packed)
    return time.perf_counter() - start


def cluster_times(quorvane, sources, workers, tools, expected):
    import distributed

    import quorvane.dask as qd

    with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                  dashboard_address=None,
                                  silence_logs=logging.CRITICAL) as cluster, \
            distributed.Client(cluster) as client:
        client.wait_for_workers(workers)
        qd.run_many(client, sources[:200], tools=tools)
        batched = float("inf")
        for _ in range(ROUNDS):
            start = time.perf_counter()
            results = qd.run_many(client, sources, tools=tools)
            batched = min(batched, time.perf_counter() - start)
        first = sorted(client.scheduler_info()["workers"])[0]
        packed = qd._pack_tools(tools, None)
        inside = min(client.run(run_inside, sources, packed, workers=[first])[first]
                     for _ in range(ROUNDS))
        few = sources[:UNBATCHED]
        start = time.perf_counter()
        futures = qd._submit_batches(client, few, workers, None, tools, batch_size=1)
        single = qd._flatten(client.gather(futures))
        unbatched = time.perf_counter() - start
    assert [r.stdout for r in results] == [r.stdout for r in expected], "outputs differ"
    assert [r.stdout for r in single] == [r.stdout for r in expected[:UNBATCHED]], "outputs differ"
    return batched, unbatched, inside


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default="build/py", help="the CMake build directory")
    parser.add_argument("--programs", type=int, default=5000)
    args = parser.parse_args()
    quorvane = inprocess.load(args.build)
    # The workers are processes of their own: they find the same package.
    package_root = str(pathlib.Path(quorvane.__file__).resolve().parent.parent)
    os.environ["PYTHONPATH"] = os.pathsep.join([package_root, os.environ.get("PYTHONPATH", "")])
    tools = {"lookup": prices}
    sources = programs(args.programs)
    _, expected = pool_time(quorvane, sources, 1, tools)
    assert all(r.ok for r in expected), [r for r in expected if not r.ok][:1]
    print(f"cluster: {args.programs} programs, load average {os.getloadavg()[0]:.1f} "
          f"on {os.cpu_count()} cores")
    print(f"{'workers':>7} {'pool /s':>9} {'cluster /s':>10} {'per worker':>10} "
          f"{'unbatched /s':>12} {'engine ms/program':>18} {'unbatched':>10} {'run ms':>7}")
    base = None
    for workers in (1, 2, 4):
        pool, _ = pool_time(quorvane, sources, workers, tools)
        batched, unbatched, inside = cluster_times(quorvane, sources, workers, tools, expected)
        rate = args.programs / batched
        base = base or rate
        engine = (workers * batched - inside) / args.programs * 1e3
        few = min(UNBATCHED, args.programs)
        engine_single = (workers * unbatched - inside * few / args.programs) / few * 1e3
        print(f"{workers:>7} {args.programs / pool:>9.0f} {rate:>10.0f} "
              f"{rate / (workers * base):>10.2f} {few / unbatched:>12.0f} "
              f"{engine:>18.3f} {engine_single:>10.3f} "
              f"{inside / args.programs * 1e3:>7.3f}", flush=True)


if __name__ == "__main__":
    main()
