#!/usr/bin/env python3
"""Times operations of the builtins and the library types at size n and 8n in one Interpreter and
flags those whose cost grows much faster than their size (a ratio far above 8), beside what the
host CPython gives for the same programs: an operation quadratic in CPython too is reported but
not flagged.

Each row is (name, n, setup, body): `setup` runs with `N` bound to the size and makes the data,
`body` is the operation timed, linear in N in CPython for a row of linear work. A row's time is
the best of a few runs, each on data made afresh (bodies may use their data up), in CPU time of
the thread that runs it, which a loaded machine stalling the process does not lengthen.
tests/test_scaling.py runs a quick part of the table.

Usage: scaling_sweep.py BUILD_DIR [NAME_PART...]   (rows whose name holds a given part)
"""

import pathlib
import sys
import time

# A ratio of 8n's time to n's above this is taken for a growth faster than linear.
FLAG_RATIO = 24

ROWS = [
    # enum
    ("enum value", 2000, "import enum\nE = enum.Enum('E', [f'M{i}' for i in range(N)])\n"
     "vals = list(range(1, N + 1)) * 10", "for v in vals: E(v)"),
    ("enum name", 2000, "import enum\nE = enum.Enum('E', [f'M{i}' for i in range(N)])\n"
     "names = [f'M{i}' for i in range(N)] * 10", "for k in names: E[k]"),
    ("enum iteration", 2000, "import enum\nE = enum.Enum('E', [f'M{i}' for i in range(N)])",
     "for _ in range(20): list(E)"),
    ("enum in", 2000, "import enum\nE = enum.Enum('E', [f'M{i}' for i in range(N)])\n"
     "ms = list(E) * 10", "for m in ms: m in E"),
    ("enum members", 2000, "import enum\nE = enum.Enum('E', [f'M{i}' for i in range(N)])\n"
     "names = [f'M{i}' for i in range(N)]", "for k in names: E.__members__[k]"),
    ("enum records", 2000, "import enum\nE = enum.Enum('E', [f'M{i}' for i in range(N)])",
     "for _ in range(N // 10): E._member_names_; E._value2member_map_"),
    ("abstract methods read", 2000,
     "import abc\nA = abc.ABCMeta('A', (), {f'm{i}': abc.abstractmethod(lambda self: 0) "
     "for i in range(N)})", "for _ in range(N // 10): A.__abstractmethods__"),
    ("enum create", 500, "import enum\nnames = [f'M{i}' for i in range(N)]",
     "enum.Enum('E', names)"),
    ("flag pseudo-members", 2000, "import enum\nF = enum.IntFlag('F', [f'B{i}' for i in range(20)])",
     "for i in range(N * 4): F(i)"),
    ("flag ops", 2000, "import enum\nF = enum.Flag('F', [f'B{i}' for i in range(16)])\n"
     "ms = list(F)", "for i in range(N):\n    a = ms[i % 16] | ms[(i * 7) % 16]\n"
     "    b = a & ms[i % 16]\n    c = ~a\n    a in c"),
    # namedtuple and dataclasses
    ("namedtuple make", 300, "import collections\nnames = [f'f{i}' for i in range(N)]",
     "collections.namedtuple('P', names)"),
    ("namedtuple _make/_replace/_asdict", 300,
     "import collections\nP = collections.namedtuple('P', [f'f{i}' for i in range(N)])\n"
     "p = P._make(range(N))", "for _ in range(20):\n    P._make(range(N))\n"
     "    p._replace(f0=1)\n    p._asdict()"),
    ("dataclass make", 200, "import dataclasses\nnames = [f'f{i}' for i in range(N)]",
     "dataclasses.make_dataclass('D', names)"),
    ("dataclass fields/replace/asdict", 200,
     "import dataclasses\nD = dataclasses.make_dataclass('D', [f'f{i}' for i in range(N)])\n"
     "d = D(*range(N))", "for _ in range(20):\n    dataclasses.fields(d)\n"
     "    dataclasses.replace(d, f0=1)\n    dataclasses.asdict(d)\n    d == d"),
    # collections
    ("OrderedDict move_to_end", 5000,
     "import collections\nod = collections.OrderedDict.fromkeys(range(N))",
     "for k in range(N): od.move_to_end(k, last=k % 2 == 0)"),
    ("OrderedDict popitem", 5000,
     "import collections\nod = collections.OrderedDict.fromkeys(range(N))",
     "for _ in range(N // 2):\n    od.popitem(last=False)\n    od.popitem()"),
    ("OrderedDict del", 5000,
     "import collections\nod = collections.OrderedDict.fromkeys(range(N))",
     "for k in range(N): del od[k]"),
    ("OrderedDict ==", 5000,
     "import collections\na = collections.OrderedDict.fromkeys(range(N))\n"
     "b = collections.OrderedDict.fromkeys(range(N))", "for _ in range(10): a == b"),
    ("Counter most_common", 5000,
     "import collections\nc = collections.Counter({i: i % 97 for i in range(N)})",
     "for _ in range(5): c.most_common(); c.most_common(10)"),
    ("Counter update/subtract", 5000,
     "import collections\nc = collections.Counter()\nks = list(range(N))",
     "c.update(ks); c.subtract(ks); c.update({k: 2 for k in ks})"),
    ("Counter arithmetic", 5000,
     "import collections\na = collections.Counter(range(N))\nb = collections.Counter(range(0, 2 * N, 2))",
     "a + b; a - b; a | b; a & b"),
    ("defaultdict", 5000, "import collections\nd = collections.defaultdict(list)",
     "for i in range(N * 2): d[i % N].append(i)"),
    ("deque rotate", 5000, "import collections\nd = collections.deque(range(N))",
     "for _ in range(N): d.rotate(1)\nfor _ in range(N): d.rotate(-3)"),
    ("deque index/remove", 5000, "import collections\nd = collections.deque(range(N))",
     "for k in range(N // 2): d.remove(k)\nd.index(N - 1)"),
    ("deque insert", 5000, "import collections\nd = collections.deque()",
     "for i in range(N): d.insert(0, i); d.insert(len(d), i)"),
    ("heapq", 5000, "import heapq\nh = []\nxs = [(i * 7919) % N for i in range(N)]",
     "for x in xs: heapq.heappush(h, x)\nwhile h: heapq.heappop(h)\nheapq.heapify(xs)"),
    ("bisect", 5000, "import bisect\nxs = list(range(0, 2 * N, 2))\nys = list(range(N))",
     "for y in ys: bisect.bisect_left(xs, y); bisect.bisect_right(xs, y)"),
    # str
    ("str replace/split/join", 20000, "s = 'ab c' * N", "s.replace('b', 'xy'); ' '.join(s.split())"),
    ("str find/count", 20000, "s = 'ab c' * N + 'z'", "s.find('z'); s.count('b'); s.rfind('ab')"),
    ("str translate", 20000, "s = 'abcd' * N\nt = str.maketrans('abc', 'xyz', 'd')",
     "s.translate(t)"),
    ("str concat", 20000, "", "s = ''\nfor i in range(N): s += 'x'"),
    ("str format wide", 5000, "xs = list(range(N))\nd = {i: str(i) for i in range(N)}",
     "str(xs); repr(d); '%s' % (xs,); f'{xs}'; '{}'.format(d)"),
    # re
    ("re sub/findall/split", 5000, "import re\ns = 'ab12 cd34 ' * N",
     "re.sub(r'\\d+', '#', s); re.findall(r'[a-z]+', s); re.split(r'\\s+', s)"),
    # json
    ("json wide", 5000, "import json\nd = {str(i): [i, 'x', None] for i in range(N)}",
     "json.loads(json.dumps(d))"),
    ("json deep", 60, "import json\nd = []\nfor _ in range(N): d = [{'a': d}]",
     "for _ in range(200): json.loads(json.dumps(d))"),
    # list
    ("list insert(0)/pop(0)", 5000, "xs = []",
     "for i in range(N): xs.insert(0, i)\nfor i in range(N): xs.pop(0)"),
    ("list remove/index", 5000, "xs = list(range(N))",
     "for i in range(N // 2): xs.remove(i)\nxs.index(N - 1)"),
    ("list sort with key", 5000, "xs = [(i * 7919) % N for i in range(N)]",
     "sorted(xs, key=lambda x: -x); xs.sort(key=str)"),
    ("sorted equal keys", 5000, "xs = [(0, i) for i in range(N)]",
     "sorted(xs, key=lambda x: x[0]); sorted([0] * N); sorted(xs, reverse=True)"),
    # dict and set after deletions
    ("dict after deletions", 5000, "d = dict.fromkeys(range(2 * N))\nfor k in range(N): del d[k]",
     "for k in range(N, 2 * N): d[k]\nfor k in range(N): k in d\nlist(d)"),
    ("dict popitem", 5000, "d = dict.fromkeys(range(N))", "while d: d.popitem()"),
    ("set pop", 5000, "s = set(range(N))", "while s: s.pop()"),
    ("set after deletions", 5000, "s = set(range(2 * N))\nfor k in range(N): s.discard(k)",
     "for k in range(2 * N): k in s\nlist(s); s | s; s & s"),
    # classes
    ("class with many methods", 1000,
     "ns = {f'm{i}': (lambda self: 0) for i in range(N)}", "C = type('C', (), ns)\nC().m0()"),
    ("class with many bases", 200, "bases = [type(f'B{i}', (), {}) for i in range(N)]",
     "C = type('C', tuple(bases), {})"),
    ("isinstance deep MRO", 500,
     "C = object\nfor i in range(N): C = type(f'B{i}', (C,), {})\nx = C()",
     "for _ in range(2000): isinstance(x, int); isinstance(x, C)"),
    ("ABC registrations", 500,
     "import abc\nclass A(abc.ABC): pass\ncs = [type(f'C{i}', (), {}) for i in range(N)]\n"
     "for c in cs: A.register(c)", "for c in cs: isinstance(c(), A); issubclass(c, A)"),
    ("singledispatch", 1000,
     "import functools\n@functools.singledispatch\ndef f(x): return 0\n"
     "cs = [type(f'C{i}', (), {}) for i in range(N)]",
     "for i, c in enumerate(cs): f.register(c, lambda x, i=i: i)\nfor c in cs: f(c())"),
    # numbers and dates
    ("Decimal arithmetic", 5000, "import decimal\nxs = [decimal.Decimal(i) / 7 for i in range(N)]",
     "t = decimal.Decimal(0)\nfor x in xs: t += x * x - x"),
    ("Fraction arithmetic", 3000, "import fractions\nxs = [fractions.Fraction(i, 7) for i in range(N)]",
     "t = fractions.Fraction(0)\nfor x in xs: t += x * 2 - x"),
    ("datetime arithmetic", 5000,
     "import datetime\nd = datetime.datetime(2020, 1, 1)\nstep = datetime.timedelta(minutes=7)",
     "for _ in range(N): d = d + step; d - step; d.isoformat()"),
    # builtins over wide data
    ("list extend/in/slices", 5000, "xs = list(range(N))",
     "ys = []\nfor i in range(0, N, 10): ys.extend(xs[i:i + 10])\n(N - 1) in ys; ys[::-1]; del ys[:N // 2]"),
    ("min/max/sum/any/all", 20000, "xs = list(range(N))\nfs = [i / 3 for i in range(N)]",
     "min(xs); max(xs); sum(xs); sum(fs); any(x < 0 for x in xs); all(xs[1:])"),
    ("dict/set construction", 5000, "ks = [str(i) for i in range(N)]",
     "d = dict(zip(ks, ks)); d.copy(); set(ks); frozenset(ks); {k: 1 for k in ks}; d == dict(d)"),
    ("tuple and frozenset hash", 5000, "t = tuple(range(N))\nf = frozenset(range(N))",
     "for _ in range(20): hash(t); hash(f); hash(t + (1,))"),
    ("bytes join/bytearray +=", 20000, "parts = [b'ab'] * N",
     "b''.join(parts); ba = bytearray()\nfor p in parts: ba += p"),
    ("str splitlines/encode", 20000, "s = 'ab\\nc\\u00e9\\n' * N",
     "s.splitlines(); s.encode(); s.encode().decode(); s.upper(); s.strip()"),
    ("copy.deepcopy", 2000, "import copy\nd = [{'a': [i, (i, 'x')]} for i in range(N)]",
     "copy.deepcopy(d); copy.copy(d)"),
    ("lru_cache many keys", 5000, "import functools\n@functools.lru_cache(maxsize=None)\n"
     "def f(x): return x", "for i in range(N): f(i)\nfor i in range(N): f(i)"),
    ("lru_cache bounded", 5000, "import functools\n@functools.lru_cache(maxsize=N // 2)\n"
     "def f(x): return x", "for i in range(2 * N): f(i)"),
    ("textwrap/format_map", 2000, "import textwrap\ns = 'word ' * N\nd = {'a': 1}",
     "textwrap.fill(s, 40); '{a}'.format_map(d) * N"),
    ("sorted set and reversed", 5000, "s = set(range(N))", "sorted(s); list(reversed(sorted(s)))"),
    ("instance attributes", 2000, "class C: pass\nc = C()\nnames = [f'a{i}' for i in range(N)]",
     "for k in names: setattr(c, k, 1)\nfor k in names: getattr(c, k)\nvars(c)\n"
     "for k in names: delattr(c, k)"),
    ("instance attributes deleted out of order", 2000,
     "class C: pass\nc = C()\nnames = [f'a{i}' for i in range(N)]\n"
     "odd = names[1::2] + names[::2]", "for k in names: setattr(c, k, 1)\n"
     "for k in odd: delattr(c, k); setattr(c, 'x', 1)\nvars(c)"),
    ("class attributes", 2000, "class C: pass\nnames = [f'a{i}' for i in range(N)]",
     "for k in names: setattr(C, k, 1)\nfor k in names: getattr(C, k)\n"
     "for k in names: delattr(C, k)"),
    ("generators and zip", 20000, "xs = list(range(N))",
     "list(zip(xs, xs)); list(enumerate(xs)); list(x for x in xs); list(map(str, xs))"),
    # itertools and statistics
    ("itertools", 5000, "import itertools\nxs = sorted([i % 50 for i in range(N)])",
     "for k, g in itertools.groupby(xs): list(g)\nlist(itertools.product(xs, range(4)))\n"
     "list(itertools.islice(itertools.combinations(xs, 3), N))"),
    ("statistics", 2000, "import statistics\nxs = [(i * 7919) % 1000 for i in range(N)]",
     "statistics.mean(xs); statistics.median(xs); statistics.mode(xs); statistics.pstdev(xs)"),
]

RUNS = 3


def best_time(run, setup: str, body: str) -> float:
    best = float("inf")
    for _ in range(RUNS):
        best = min(best, run(setup, body))
    return best


def sandbox_runner(quorvane):
    interp = quorvane.Interpreter(config=quorvane.Config(
        max_operations=10**10, max_while_iterations=10**10, max_execution_time=600,
        max_memory_bytes=2**31))

    def run(setup: str, body: str) -> float:
        made = interp.execute(setup)
        if not made.ok:
            raise RuntimeError(f"setup failed: {made.error}")
        start = time.thread_time()
        done = interp.execute(body)
        elapsed = time.thread_time() - start
        if not done.ok:
            raise RuntimeError(f"body failed: {done.error}")
        return elapsed

    return run


def host_run(setup: str, body: str) -> float:
    space: dict = {}
    exec(setup, space)
    code = compile(body, "<body>", "exec")
    start = time.thread_time()
    exec(code, space)
    return time.thread_time() - start


def ratio(run, n: int, setup: str, body: str) -> tuple[float, float, float]:
    small = best_time(run, f"N = {n}\n{setup}", body)
    large = best_time(run, f"N = {8 * n}\n{setup}", body)
    return small, large, large / max(small, 1e-6)


def main(argv: list[str]) -> int:
    sys.path.insert(0, str(pathlib.Path(argv[1]).resolve() / "pkg"))
    import quorvane

    run = sandbox_runner(quorvane)
    wanted = argv[2:]
    flagged = []
    print(f"{'operation':36} {'n':>6} {'ours n':>9} {'ours 8n':>9} {'ratio':>6} {'cpython':>8}")
    for name, n, setup, body in ROWS:
        if wanted and not any(w in name for w in wanted):
            continue
        small, large, ours = ratio(run, n, setup, body)
        _, _, theirs = ratio(host_run, n, setup, body)
        mark = ""
        if ours > FLAG_RATIO:
            mark = "  quadratic in CPython too" if theirs > FLAG_RATIO else "  <- FASTER GROWTH"
            if theirs <= FLAG_RATIO:
                flagged.append(name)
        print(f"{name:36} {n:6} {small:9.4f} {large:9.4f} {ours:6.1f} {theirs:8.1f}{mark}")
    if flagged:
        print("grows faster than CPython:", ", ".join(flagged))
    return 1 if flagged else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
