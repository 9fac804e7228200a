"""The growth table: common operations at n = 10^3 ... 10^6, the sandbox's time over the host's at
each n, and how far that ratio moves from the smallest n to the largest.

Each operation is a function `run(n)` defined beforehand on both sides; one round calls it
10^6 / n times, so every column does the same number of items. Both sides run in this process,
interleaved, best of several rounds; the sandbox has the benchmarks' host tool registered.
"""

import argparse
import sys

import inprocess

SIZES = [10**3, 10**4, 10**5, 10**6]
ITEMS = 10**6
# A ratio that rises more than this from the smallest n to the largest is marked.
GROWTH_LIMIT = 1.5

# What the operations share: `data(n)` gives n ints in a scattered order (DATA), TUPLE and
# SORTED the tuple and the sorted list of them, WORDS their strs.
PRELUDE = """
import heapq
from collections import deque

def data(n):
    return [(i * 2654435761) % 1000003 for i in range(n)]
"""

OPERATIONS = [
    ("list append", """
def run(n):
    out = []
    for i in range(n):
        out.append(i)
"""),
    ("list comprehension", """
def run(n):
    return [x for x in DATA]
"""),
    ("[x] * n, slice, +", """
def run(n):
    a = [0] * n
    b = DATA[1:]
    return a + b
"""),
    ("[x, *rest] and x, *rest = L", """
def run(n):
    first, *rest = DATA
    return [first, *rest]
"""),
    ("slices a[1:], a[::2], a[::-1]", """
def run(n):
    return DATA[1:], DATA[::2], DATA[::-1]
"""),
    ("list(), tuple(), a.copy()", """
def run(n):
    return list(DATA), tuple(DATA), DATA.copy(), list(TUPLE)
"""),
    ("t[1:] + t, t * 2 of a tuple", """
def run(n):
    return TUPLE[1:] + TUPLE, TUPLE * 2
"""),
    ("[*a], (*a,), extend", """
def run(n):
    out = [*DATA]
    out.extend(TUPLE)
    return out, (*DATA,)
"""),
    ("sorted() of sorted items", """
def run(n):
    return sorted(SORTED)
"""),
    ("dict store and load", """
def run(n):
    d = {}
    for x in DATA:
        d[x] = x
    total = 0
    for x in DATA:
        total += d[x]
"""),
    ("set of a list, membership", """
def run(n):
    s = set(DATA)
    return sum(1 for x in DATA if x in s)
"""),
    ("sorted", """
def run(n):
    return sorted(DATA)
"""),
    ("str join and split", """
def run(n):
    return " ".join(WORDS).split()
"""),
    ("str +=", """
def run(n):
    text = ""
    for _ in range(n):
        text += "ab"
"""),
    ("deque append, popleft", """
def run(n):
    q = deque()
    for x in DATA:
        q.append(x)
    while q:
        q.popleft()
"""),
    ("heappush, heappop tuples", """
def run(n):
    heap = []
    for x in DATA:
        heapq.heappush(heap, (x, n))
    while heap:
        heapq.heappop(heap)
"""),
    ("recursion to depth n", """
def down(k):
    return 0 if k == 0 else 1 + down(k - 1)

def run(n):
    return down(n)
"""),
]


def setup_source(definition: str, n: int) -> str:
    return (f"{PRELUDE}\nDATA = data({n})\nTUPLE = tuple(DATA)\nSORTED = sorted(DATA)\n"
            f"WORDS = [str(x) for x in DATA]\n{definition}\n"
            f"def rounds():\n    for _ in range({ITEMS // n}):\n        run({n})\n")


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/py", help="the CMake build directory")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--only", default="", help="run only operations whose name contains this")
    args = parser.parse_args()
    quorvane = inprocess.load(args.build)
    config = quorvane.Config(max_operations=10**13, max_while_iterations=10**13,
                             max_memory_bytes=8 << 30,
                             max_recursion_depth=2 * max(SIZES))
    sys.setrecursionlimit(2 * max(SIZES))
    print(f"-- growth: sandbox/host at each n, {ITEMS} items per column "
          f"({inprocess.TOOLS_NOTE})", flush=True)
    print(f"{'operation':30}" + "".join(f"{f'n={n:.0e}':>10}" for n in SIZES) + "    growth",
          flush=True)
    for name, definition in OPERATIONS:
        if args.only not in name:
            continue
        ratios = [ratio_at(quorvane, config, definition, n, args.rounds) for n in SIZES]
        growth = ratios[-1] / ratios[0]
        mark = "  RISES" if growth > GROWTH_LIMIT else ""
        print(f"{name:30}" + "".join(f"{r:9.2f}x" for r in ratios) + f"  {growth:6.2f}x{mark}",
              flush=True)


def ratio_at(quorvane, config, definition: str, n: int, rounds: int) -> float:
    source = setup_source(definition, n)
    host_scope: dict = {"__name__": "__main__"}
    exec(compile(source, "<growth>", "exec"), host_scope)
    host_call = compile("rounds()", "<growth>", "exec")
    ours = inprocess.interpreter(quorvane, config)
    ours.execute(source).check()

    def host():
        exec(host_call, host_scope)

    def sandbox():
        ours.execute("rounds()").check()

    best = inprocess.best_of({"host": host, "ours": sandbox}, rounds)
    return best["ours"] / best["host"]


if __name__ == "__main__":
    main()
