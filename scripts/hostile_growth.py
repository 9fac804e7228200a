"""Memory growth patterns for the fuzzer: every growable kind of object made, grown, shrunk and
grown again, kept by the thousand once shrunk, made small by the million, nested as literals,
dropped large and made again, across runs of one Interpreter. The account charges what a body
holds; these programs look for memory a body keeps that the account does not see (room kept
after a shrink, containers dropped but not yet freed, compiled code, long names).

Each program runs in a process of its own (hostile_loops.py's worker) under a memory limit and
a time limit, and reports its peak resident memory against its idle figure. A crash, a hang, a
run past its time limit, an unusable interpreter afterwards or a peak above the limit by more
than the margin is a finding, minimised to the smallest counts that still show it.

Used by scripts/fuzz.py as `--source growth`.
"""

import random
import sys

import hostile_loops

LIMIT = 16 * 1024 * 1024
LIMITS = {"max_execution_time": 2, "max_memory_bytes": LIMIT, "max_operations": 10**9,
          "max_while_iterations": 10**9, "max_recursion_depth": 5000}
# Resident memory allowed above the idle worker's: twice the limit (the account's per-kind
# sizes are estimates, and the allocator keeps some freed memory) and a fixed allowance.
RESIDENT_ALLOWED = 2 * LIMIT + 32 * 1024 * 1024

# What makes one body of each kind at size {n}, what shrinks `x` to almost nothing, and what
# grows it again.
KINDS = {
    "list": ("[0] * {n}", ["x.clear()", "del x[:]", "x[:] = []", "del x[1:]", "x *= 0",
                           "del x[::2]", "x[1:] = [1]", "for _ in range(len(x) - 1):\n    x.pop()"],
             ["x.extend(range({n}))", "x += [0] * {n}", "x[:] = range({n})", "x *= 1"]),
    "list of lists": ("[[i] for i in range({n})]", ["x.clear()", "del x[1:]"],
                      ["x.extend([i] for i in range({n}))"]),
    "bytearray": ("bytearray({n})", ["x.clear()", "del x[:]", "x[:] = b''", "del x[::2]",
                                    "del x[1:]", "for _ in range(min(len(x), 10**4)):\n    x.pop()"],
                  ["x.extend(bytes({n}))", "x += bytes({n})", "x[:] = bytes({n})"]),
    "deque": ("collections.deque(range({n}))", ["x.clear()", "for _ in range(len(x) - 1):\n    x.pop()",
                                               "for _ in range(len(x) - 1):\n    x.popleft()"],
              ["x.extend(range({n}))", "x.extendleft(range({n}))"]),
    "bounded deque": ("collections.deque(range({n}), maxlen={n})", ["x.clear()"],
                      ["x.extend(range({n}))"]),
    "StringIO": ("io.StringIO('a' * {n})", ["x.truncate(0)", "x.seek(1)\nx.truncate()"],
                 ["x.seek(0)\nx.write('b' * {n})", "x.write('b' * {n})"]),
    "array": ("array.array('d', bytes(8 * {n}))", ["del x[:]", "x[:] = array.array('d')",
                                                    "del x[1:]", "del x[::2]"],
              ["x.frombytes(bytes(8 * {n}))", "x.extend(range({n}))"]),
    "dict": ("dict.fromkeys(range({n}))", ["x.clear()", "for k in list(x)[1:]:\n    del x[k]"],
             ["x.update(dict.fromkeys(range({n})))"]),
    "set": ("set(range({n}))", ["x.clear()", "for k in list(x)[1:]:\n    x.discard(k)"],
            ["x.update(range({n}))"]),
    "Counter": ("collections.Counter(range({n}))", ["x.clear()"], ["x.update(range({n}))"]),
    "instance": ("N()\nfor i in range({n}):\n    setattr(x, f'a{{i}}', i)",
                 ["x.__dict__.clear()", "for k in list(vars(x))[1:]:\n    delattr(x, k)"],
                 ["for i in range({n}):\n    setattr(x, f'b{{i}}', i)"]),
    "str": ("'a' * {n}", ["x = x[:1]"], ["x = x * {n}"]),
}

PRELUDE = "import collections, io, array\nclass N:\n    pass\n"

# {make}, {shrink}, {grow}: one kind's; {k}: a count.
PATTERNS = [
    # shrunk bodies kept by the thousand
    "keep = []\nfor i in range({k}):\n    x = {make}\n{shrink}\n    keep.append(x)",
    # grow, shrink, grow again, in one body
    "x = {make}\nfor i in range({k}):\n{shrink}\n{grow}",
    # many small bodies, shrunk or not
    "keep = []\nfor i in range({k} * 100):\n    x = {small}\n    keep.append(x)",
    "keep = []\nfor i in range({k} * 100):\n    x = {small}\n{shrink}\n    keep.append(x)",
    # large bodies dropped and made again
    "for i in range({k}):\n    x = {make}\n    del x",
    "for i in range({k}):\n    x = {make}\n    y = [x]\n    del x, y",
    # shrunk bodies held in a chain of others
    "keep = None\nfor i in range({k}):\n    x = {make}\n{shrink}\n    keep = [x, keep]",
]

# Programs of no kind: nested literals, code and names.
OTHERS = [
    "keep = []\nfor i in range({k} * 10):\n    keep.append([[[(i, {{i: {{i}}}})]]])",
    "keep = [{{'a': [1, (2, {{3: 'x' * 100}})], 'b': {{4, 5}}}} for _ in range({k} * 100)]",
    "keep = [[[[[[i]]]]] for i in range({k} * 100)]",
    "x = []\nfor i in range({k}):\n    x = [x, [x]]",
    "def make(n):\n    return [make(n - 1)] if n else []\nkeep = [make(500) for _ in range({k})]",
    "keep = []\nfor i in range({k}):\n    keep.append(lambda i=i: i)",
    "keep = []\nfor i in range({k}):\n    def f(a=i):\n        return a\n    keep.append(f)",
    "keep = [type(f'C{{i}}', (), {{'a': i}}) for i in range({k})]",
    "keep = [str(i) * 100 for i in range({k} * 10)]",
    "keep = [bytes(100) for i in range({k} * 10)]",
    "keep = {{i: str(i) for i in range({k} * 100)}}",
    "keep = [(i, i, i) for i in range({k} * 100)]",
    "keep = [frozenset([i]) for i in range({k} * 100)]",
    "keep = [iter([i]) for i in range({k} * 100)]",
    "def g():\n    yield 1\n    yield 2\nkeep = []\nfor i in range({k} * 10):\n    a = g()\n    next(a)\n    keep.append(a)",
    "import hashlib\nkeep = [hashlib.sha3_512() for _ in range({k} * 10)]",
    "import hashlib\nkeep = [hashlib.sha256(b'a') for _ in range({k} * 10)]",
    "import hashlib\nkeep = [hashlib.blake2b() for _ in range({k} * 10)]",
    "import re\nkeep = [re.compile('(a|b)' * 20 + str(i)) for i in range({k})]",
    "import re\nkeep = [re.match('(a)(b)', 'ab') for i in range({k} * 10)]",
    "import functools\nkeep = [functools.partial(max, i) for i in range({k} * 10)]",
    "import itertools\nkeep = [itertools.count(i) for i in range({k} * 10)]",
    "import itertools\nkeep = [itertools.tee(range(10)) for i in range({k} * 10)]",
    "import itertools\nit = itertools.tee(range(10**7))\nkeep = [next(it[0]) for _ in range({k} * 100)]",
    "import decimal\nkeep = [decimal.Decimal(i) / 7 for i in range({k} * 10)]",
    "import fractions\nkeep = [fractions.Fraction(i, 7) for i in range({k} * 10)]",
    "import datetime\nkeep = [datetime.datetime(2020, 1, 1) for i in range({k} * 10)]",
    "keep = [Exception('x' * 100) for i in range({k} * 10)]",
    "keep = []\nfor i in range({k} * 10):\n    try:\n        1 / 0\n    except Exception as e:\n        keep.append(e)",
    "keep = [memoryview(bytearray(100)) for i in range({k} * 10)]",
    "keep = [range(i) for i in range({k} * 100)]",
    "keep = [slice(i) for i in range({k} * 100)]",
    "keep = [complex(i, i) for i in range({k} * 100)]",
    "keep = [2 ** (i % 5000) for i in range({k} * 10)]",
    "keep = [{{}}.keys() for i in range({k} * 100)]",
    "import collections\nT = collections.namedtuple('T', 'a b')\nkeep = [T(i, i) for i in range({k} * 100)]",
    "import dataclasses\n@dataclasses.dataclass\nclass D:\n    a: int\nkeep = [D(i) for i in range({k} * 100)]",
    # nested functions and lambdas, made and called in chains
    ("source", "'f = ' + 'lambda: ' * min(k, 4000) + '1\\nx = f' + '()' * min(k, 4000) + '\\n'"),
    ("source", "''.join('    ' * i + 'def f%d():\\n' % i for i in range(min(k // 10, 90))) + '    ' * min(k // 10, 90) + 'pass\\n'"),
    ("source", "'x = ' + ' + '.join('(lambda: %d)()' % i for i in range(k)) + '\\n'"),
    ("source", "'keep = [' + ', '.join('lambda: %d' % i for i in range(k)) + ']\\nfor f in keep:\\n    f()\\n'"),
    ("source", "''.join('def f%d(a, b=%d):\\n    return [a, b, %d]\\nf%d(1)\\n' % (i, i, i, i) for i in range(k))"),
    ("source", "'x = ' + 'list(y for y in ' * min(k, 3000) + '[1]' + ')' * min(k, 3000) + '\\n'"),
    ("repeat", "''.join('x%d = [%d] * 100\\n' % (i, i) for i in range(k))"),
]

COUNTS = ["10", "100", "1000", "10**4"]
SIZES = ["10**2", "10**3", "10**4", "10**5", "10**6"]


def indent(code):
    return "".join("    " + line + "\n" for line in code.splitlines())


def make_case(shape, k, n):
    """A job for hostile_loops' worker, or None when the source is too big."""
    kind, pattern, shrink, grow = shape
    kv, nv = eval(k), eval(n)
    runs = 1
    if kind is None:
        if isinstance(pattern, tuple):
            how, expr = pattern
            src = eval(expr, {"k": kv})
            runs = 3 if how == "repeat" else 1
        else:
            src = pattern.format(k=k)
    else:
        make, _, _ = KINDS[kind]
        src = pattern.format(make=make.format(n=n), small=make.format(n="3"),
                             shrink=indent(shrink), grow=indent(grow.format(n=n)), k=k)
    src = PRELUDE + src + "\n"
    if len(src) > hostile_loops.MAX_SOURCE:
        return None
    return {"template": shape, "size": (k, n), "source": src, "runs": runs, "cancelled": False,
            "k": kv, "n": nv}


def draw(rng):
    if rng.random() < 0.35:
        shape = (None, rng.choice(OTHERS), None, None)
    else:
        kind = rng.choice(list(KINDS))
        _, shrinks, grows = KINDS[kind]
        shape = (kind, rng.choice(PATTERNS), rng.choice(shrinks), rng.choice(grows))
    return shape, rng.choice(COUNTS), rng.choice(SIZES)


def programs(seed, count=None):
    """Every kind under every pattern and every other program once, then random draws."""
    rng = random.Random(seed)
    firsts = []
    for kind, (_, shrinks, grows) in KINDS.items():
        for i, pattern in enumerate(PATTERNS):
            firsts.append((kind, pattern, shrinks[i % len(shrinks)], grows[i % len(grows)]))
    firsts += [(None, other, None, None) for other in OTHERS]
    for shape in firsts:
        c = make_case(shape, "1000", "10**4")
        if c:
            yield c
    n = 0
    while count is None or n < count:
        c = make_case(*draw(rng))
        if c:
            yield c
            n += 1


def confirmed(job, prelude):
    """The verdict on `job`, a time overrun only if a second run shows it too (the machine is
    shared)."""
    v = hostile_loops.run_one(job, prelude, LIMITS, RESIDENT_ALLOWED)
    if v and v[0] == "slow":
        return hostile_loops.run_one(job, prelude, LIMITS, RESIDENT_ALLOWED)
    return v


def minimised(job, kind, prelude):
    """`job` at the smallest count and size that still give a finding of `kind`, and that
    finding (None when `job` itself is the smallest)."""
    k, n = job["size"]
    for smaller_k in COUNTS[:COUNTS.index(k)]:
        c = make_case(job["template"], smaller_k, n)
        v = c and confirmed(c, prelude)
        if v and v[0] == kind:
            return minimised(c, kind, prelude)[0], v
    for smaller_n in SIZES[:SIZES.index(n)]:
        c = make_case(job["template"], k, smaller_n)
        v = c and confirmed(c, prelude)
        if v and v[0] == kind:
            return c, v
    return job, None


def shown(job):
    src = job["source"]
    if len(src) > 2000:
        src = f"# built by: {job['template']!r} at {job['size']}\n{src[:1000]}\n..."
    return f"# run {job['runs']} time(s)\n{src}"


def fuzz(jobs, prelude, out_dir=None, deadline=None, log=print):
    """Runs each job of `jobs`; the number tried and the findings as (kind, program, detail)."""
    return hostile_loops.fuzz(jobs, prelude, out_dir, deadline, log, sys.modules[__name__],
                              "growth-")
