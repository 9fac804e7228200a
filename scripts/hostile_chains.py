"""Hostile shapes for the fuzzer: chains of wrappers that builtins and library modules make
(lazy iterators, callable wrappers, descriptors, context managers, callbacks), each wrapping
the one before, up to 50,000 long, under random recursion limits; values nested as deep, two
at a time, walked by comparison, hashing, text and copies; lazy chains over endless sources,
which only the time limit stops; and builtins consuming native sequences of tens of millions of
items. Every program must end inside its limits with a result or a clear error and leave its
interpreter usable: a crash of the worker, a run past the time limit or an unusable
interpreter is a finding.

Used by fuzz.py as `--source chains`.
"""

import json
import pathlib
import random
import sys
import time

import fuzz_runs

ROOT = pathlib.Path(__file__).resolve().parent.parent

# The time limit of every program, and how far past it a run may end before it counts as an
# overrun (the clock is read every 100th operation, in native loops and after large charges).
TIME_LIMIT = 2.0
OVERRUN_MARGIN = 0.2
# How long the worker may stay silent before it counts as hung.
HANG_TIMEOUT = TIME_LIMIT + 10

# A program is IMPORTS, the shape's set-up, `for _ in range(N): <step>`, and a consumer that
# drives the chain. Steps name the previous link `x`.
IMPORTS = ("import functools, itertools, operator, contextlib, copy, json, re, collections, "
           "heapq, statistics, bisect\n")
# A list that holds itself: the argument of callbacks that call the next link with it, so each
# level of the chain receives what the one above got.
SELF_LIST = "L = []\nL.append(L)\n"
ITERATORS = [
    "map(abs, x)", "map(operator.neg, x)", "map(max, x, x)", "filter(None, x)",
    "filter(bool, x)", "zip(x)", "zip(x, strict=True)", "enumerate(x)", "iter(x)",
    "reversed(list(x))", "(v for v in x)", "itertools.islice(x, None)", "itertools.chain(x)",
    "itertools.chain.from_iterable([x])", "itertools.accumulate(x)",
    "itertools.takewhile(bool, x)", "itertools.dropwhile(lambda v: False, x)",
    "itertools.filterfalse(None, x)", "itertools.zip_longest(x)", "itertools.pairwise(x)",
    "itertools.tee(x)[0]", "itertools.compress(x, itertools.repeat(1))",
    "itertools.starmap(lambda *a: a[0], zip(x))", "itertools.cycle(x)",
    "map(functools.partial(operator.add, 0), x)", "iter(x.__next__, None)",
    "iter(functools.partial(next, x), None)", "map(operator.itemgetter(0), zip(x))",
    "(lambda it: (yield from it))(x)", "itertools.groupby(x, key=abs).__next__()[1]",
]
ITERATOR_CONSUMERS = [
    "print(list(x)[:3])", "print(next(x))", "print(sum(1 for _ in x))", "print(tuple(x)[:3])",
    "print(sorted(x)[:3])", "print(set(x))", "print(len(dict.fromkeys(x)))", "print(any(x))",
    "print(all(x))", "print(max(x))", "print(min(x, key=abs))", "print(sum(x))",
    "print(','.join(map(str, x)))", "print(collections.deque(x, 2))",
    "print(collections.Counter(x))", "print(heapq.nlargest(2, x))", "print(bytes(x))",
    "print(frozenset(x))", "print(dict(zip(x, x)))", "print(functools.reduce(operator.add, x))",
    "print([*x][:3])", "print(statistics.mean(x))", "print(list(zip(*[x]))[:2])",
    "for v in x:\n    print(v)\n    break", "print(repr(x)[:20])", "a, *b = x\nprint(a)",
    "print(list(itertools.islice(x, 3)))", "print(operator.countOf(x, 1))",
]
ITERATOR_STARTS = ["x = [1, 2]", "x = iter([1, 2, 3])", "x = range(3)", "x = 'ab'",
                   "x = (v for v in (1, 2))", "x = {1: 2}"]

# (set-up, step, consumers): callables and descriptors that wrap the link before.
CALLABLES = [
    ("x = abs", "x = functools.partial(x)", ["print(x(-1))"]),
    ("x = abs", "x = functools.lru_cache(x)", ["print(x(-1))"]),
    ("x = abs", "x = functools.lru_cache(maxsize=0)(x)", ["print(x(-1))"]),
    ("x = abs", "x = functools.cache(x)", ["print(x(-1))"]),
    ("x = abs", "x = functools.singledispatch(x)", ["print(x(-1))"]),
    ("x = abs", "x = staticmethod(x)", ["print(x(-1))", "print(repr(x)[:30])"]),
    ("x = abs", "x = x.__call__", ["print(x(-1))"]),
    ("x = lambda: 0", "x = iter(x, 1).__next__", ["print(x())"]),
    ("x = abs", "x = functools.partial(operator.call, x)", ["print(x(-1))"]),
    ("x = abs", "x = functools.partial(operator.methodcaller('__call__', -1), x)",
     ["print(x())"]),
    ("x = lambda: 1", "x = functools.partial(collections.defaultdict(x).__getitem__, 0)",
     ["print(x())"]),
    ("x = len\n" + SELF_LIST, "x = functools.partial(min, key=x)", ["print(x(L))"]),
    ("x = len\n" + SELF_LIST, "x = functools.partial(max, key=x)", ["print(x(L))"]),
    ("x = len\n" + SELF_LIST, "x = functools.partial(sorted, key=x)", ["print(len(x(L)))"]),
    ("x = len\n" + SELF_LIST, "x = functools.partial(map, x)", ["print(list(x(L)))"]),
    ("x = len\n" + SELF_LIST, "x = functools.partial(filter, x)", ["print(list(x(L)))"]),
    ("x = len\n" + SELF_LIST, "x = (lambda f: lambda v: sum(map(f, v)))(x)", ["print(x(L))"]),
    ("x = len\n" + SELF_LIST, "x = (lambda f: lambda v: any(map(f, v)))(x)", ["print(x(L))"]),
    ("x = str\n" + SELF_LIST, "x = (lambda f: lambda v: ''.join(map(f, v)))(x)",
     ["print(x(L)[:10])"]),
    ("x = str", "x = functools.partial(json.dumps, default=x)", ["print(x(object())[:10])"]),
    ("x = lambda m: 'b'", "x = (lambda f: lambda m: re.sub('a', f, m.group()))(x)",
     ["print(re.sub('a', x, 'a'))"]),
    ("x = abs", "x = functools.wraps(x)(functools.partial(x))", ["print(x(-1))"]),
    ("x = abs", "x = functools.update_wrapper(functools.partial(x), x)",
     ["print(x(-1))", "print(x.__wrapped__ is not None)"]),
    ("x = abs", "x = functools.reduce(lambda f, g: functools.partial(f), [0], x)",
     ["print(x(-1))"]),
    ("x = abs", "x = type('W', (), {'__call__': staticmethod(x)})()", ["print(x(-1))"]),
    ("x = abs", "x = type('W', (), {'__call__': functools.partial(lambda s, *a: s(*a), x)})()",
     ["print(x(-1))"]),
    ("x = abs", "x = type('W', (), {'__getitem__': staticmethod(x)})()", ["print(x[-1])"]),
    ("x = lambda s: 1", "x = property(x)", ["print(type('C', (), {'p': x})().p)"]),
    ("x = lambda s: 1", "x = property(x.__get__)", ["print(type('C', (), {'p': x})().p)"]),
    ("x = lambda c: 1", "x = classmethod(x)", ["print(type('C', (), {'m': x}).m())"]),
    ("x = lambda s: 1", "x = functools.cached_property(x.__get__)",
     ["class C:\n    p = x\nprint(C().p)"]),
    ("x = abs", "x = functools.singledispatchmethod(x)",
     ["class C:\n    m = x\nprint(C().m(-1))"]),
    ("x = abs", "x = functools.partialmethod(x)", ["class C:\n    m = x\nprint(C().m())"]),
    ("x = 1", "x = operator.itemgetter(0)((x,))", ["print(x)"]),
    ("x = contextlib.nullcontext(1)", "x = contextlib.nullcontext(x)", ["with x as v:\n    print(v)"]),
    ("x = contextlib.ExitStack()", "s = contextlib.ExitStack()\ns.callback(x.close)\nx = s",
     ["x.close()\nprint(1)"]),
    ("x = contextlib.ExitStack()", "s = contextlib.ExitStack()\ns.enter_context(x)\nx = s",
     ["with x:\n    print(1)"]),
    ("x = contextlib.ExitStack()", "s = contextlib.ExitStack()\ns.push(x)\nx = s",
     ["with x:\n    print(1)"]),
    ("x = contextlib.ExitStack()\nx.callback(operator.truediv, 1, 0)",
     "s = contextlib.ExitStack()\ns.push(x)\nx = s",
     ["try:\n    x.close()\nexcept ZeroDivisionError as e:\n    print(type(e).__name__)",
      "with contextlib.suppress(ZeroDivisionError):\n    with x:\n        raise KeyError"]),
    # An exception through every level's exit, each stack entering the one below, or each
    # level raising one of its own that replaces the one it received.
    ("x = contextlib.ExitStack()\nx.callback(operator.truediv, 1, 0)",
     "s = contextlib.ExitStack()\ns.enter_context(x)\nx = s",
     ["try:\n    x.close()\nexcept ZeroDivisionError as e:\n    print(type(e).__name__)",
      "try:\n    with x:\n        raise KeyError\nexcept Exception as e:\n    print(type(e).__name__)"]),
    ("x = contextlib.ExitStack()",
     "s = contextlib.ExitStack()\ns.enter_context(x)\ns.callback(operator.truediv, 1, 0)\nx = s",
     ["try:\n    x.close()\nexcept ZeroDivisionError as e:\n    print(type(e).__context__)"]),
    ("x = contextlib.nullcontext()", "x = contextlib.closing(x)", ["with x:\n    print(1)"]),
    ("x = contextlib.suppress()", "x = contextlib.ExitStack()\nx.enter_context(contextlib.suppress())",
     ["with x:\n    print(1)"]),
    ("x = []", "x = [x]", ["print(len(copy.deepcopy(x)))", "print(len(copy.copy(x)))"]),
    ("class R:\n    def __init__(s, p): s.p = p\n    def __deepcopy__(s, memo): "
     "return copy.deepcopy(s.p, memo)\nx = 1", "x = R(x)", ["print(copy.deepcopy(x))"]),
    ("class R:\n    def __init__(s, p): s.p = p\n    def __copy__(s): return copy.copy(s.p)\n"
     "x = 1", "x = R(x)", ["print(copy.copy(x))"]),
    ("class R:\n    def __init__(s, p): s.p = p\n    def __reduce__(s): "
     "return (copy.deepcopy, (s.p,))\nx = 1", "x = R(x)", ["print(copy.deepcopy(x))"]),
    ("x = abs", "x = functools.partial(functools.partial, x)()", ["print(x(-1))"]),
    ("x = abs", "x = functools.partial(x)",
     ["print(repr(x)[:40])", "print(copy.deepcopy(x)(-1))", "print(x == x, hash(x) == hash(x))"]),
    ("x = abs", "x = staticmethod(x)", ["print(copy.copy(x) is not None)", "print(x == x)"]),
    ("x = abs", "x = functools.lru_cache(x)", ["print(repr(x)[:20])", "print(x.__wrapped__)"]),
]


# (set-up, step): two nested values `x` and `y`, one level more at each step. They differ at
# the bottom, or in length at every level (so an ordering recurses without a long equality
# walk first), or hold the level below twice (a tree of 2**n nodes to a naive walk).
NESTINGS = [
    ("x = 'ab'", "x = zip(x)"),
    ("x = 'ab'", "x = map(tuple, zip(x))"),
    ("x, y = (), (0,)", "x, y = (x,), (y,)"),
    ("x, y = [], [0]", "x, y = [x, 0], [y, 0, 0]"),
    ("x, y = (), (0,)", "x, y = (x, 0), (y, 0, 0)"),
    ("x, y = (0, 0), (0, 1)", "x, y = (x, 0), (y, 0)"),
    ("x, y = {}, {0: 0}", "x, y = {'k': x}, {'k': y}"),
    ("x, y = frozenset(), frozenset([0])", "x, y = frozenset([x]), frozenset([y])"),
    ("x, y = collections.deque(), collections.deque([0])",
     "x, y = collections.deque([x]), collections.deque([y, 0])"),
    ("x, y = collections.Counter(), collections.Counter(a=1)",
     "x, y = collections.Counter(k=x), collections.Counter(k=y)"),
    ("x, y = collections.OrderedDict(), collections.OrderedDict(a=1)",
     "x, y = collections.OrderedDict(k=x), collections.OrderedDict(k=y)"),
    ("x, y = collections.ChainMap(), collections.ChainMap({0: 0})",
     "x, y = collections.ChainMap({'k': x}), collections.ChainMap({'k': y})"),
    ("x, y = 0, 1", "x, y = slice(x), slice(y)"),
    ("x, y = int, str", "x, y = (x,), (y,)"),
    ("x, y = 0, 1", "x, y = (x, x), (y, y)"),
    ("x, y = 0, 1", "x, y = [x, x], [y, y]"),
    ("x, y = 0, 1", "x, y = {'a': x, 'b': x}, {'a': y, 'b': y}"),
]
# Zip-built nestings are drawn from the iterator afterwards.
NESTING_FINISH = {"x = zip(x)": "x, y = list(x)", "x = map(tuple, zip(x))": "x, y = list(x)"}
WALKS = [
    "print(x < y)", "print(x <= y, x >= y)", "print(x == y, x != y)",
    "print(hash(x) == hash(y))", "print(len(repr(x)))", "print(len(str([x, y])))",
    "print(sorted([y, x]) == [x, y])", "print(max([x, y]) is y)", "print(x in [y], [y].count(x))",
    "print(isinstance(1, x), issubclass(int, y))", "print(copy.deepcopy(x) == x)",
    "print(len(json.dumps(x)))", "print({x: 1}.get(y))", "print({x} == {y})",
    "print((x, 1) < (y, 1))", "print(operator.lt(x, y))", "print(heapq.nsmallest(1, [y, x]))",
    "print(len(f'{x!r:>10}'))", "print(ascii([x])[:10])", "print([x, y].index(y))",
    "print(x.__eq__(y), x.__lt__(y))", "print(len(pprint_like(x)))",
    "print(functools.cmp_to_key(lambda a, b: (a > b) - (a < b))(x) < y)",
    "print(collections.Counter(a=x, b=y).most_common(1))", "h = [y, x]\nheapq.heapify(h)",
    "L = [x]\nbisect.insort(L, y)", "print(bisect.bisect([x], y))", "print(min(y, x) is x)",
    "L = [y, x]\nL.sort()", "print(sorted([1, 0], key=lambda i: (x, y)[i]))",
    "print(statistics.median_low([y, x]) is x)", "print(list(heapq.merge([y], [x]))[0] is x)",
]
# Endless sources and consumers that never stop by themselves: only the time (or memory) limit
# ends such a chain, and it must do so on time whatever the links between them do.
ENDLESS_STARTS = [
    "x = itertools.count()", "x = itertools.repeat(1)", "x = itertools.cycle('ab')",
    "x = iter(int, 1)", "def g():\n    while True:\n        yield 1\nx = g()",
    "def g():\n    while True:\n        yield 'a' * 10**6\nx = g()",
    "def g():\n    n = 1\n    while True:\n        n *= 3\n        yield n\nx = g()",
    "x = itertools.repeat('ab' * 10**6)", "x = map(lambda _: [0] * 10**5, itertools.count())",
    "x = map(lambda _: 'x' * 10**7, itertools.count())", "x = itertools.repeat(b'a' * 10**7)",
]
ENDLESS_CONSUMERS = [
    "for v in x:\n    pass", "collections.deque(x, 0)", "print(sum(1 for _ in x))",
    "print(any(v is None for v in x))", "print(len(list(x)))", "print(max(x))",
    "print(len(''.join(map(str, x))))", "print(len(set(x)))", "print(len(dict.fromkeys(x)))",
    "print(list(itertools.islice(x, 10**12))[:1])", "print(sum(map(len, map(str, x))))",
    "print(functools.reduce(lambda a, b: b, x))", "print(len(sorted(x)))",
    "for v in x:\n    w = v * 2",
]

# Native sequences whose length a script picks cheaply (tens of millions of items in a few
# operations), and builtins that consume an iterable in native code: each item they step is an
# operation, so the time and operation limits hold however few members the result keeps.
LONG_SEQUENCES = [
    "'ab' * {n}", "b'ab' * {n}", "bytearray(b'ab') * {n}", "'é' * {n}", "range({n})",
    "('ab' * {n})[::-1]", "memoryview(b'ab' * {n})",
]
SEQUENCE_CONSUMERS = [
    "print(len(set(s)))", "print(len(frozenset(s)))", "print(len(dict.fromkeys(s)))",
    "print(collections.Counter(s).most_common(1))", "print(sorted(s)[:2])", "print(len(list(s)))",
    "print(len(tuple(s)))", "print(max(s))", "print(min(s))", "print(len([*s]))",
    "a, *b = s\nprint(len(b))", "print(len({*s}))", "print((lambda *a: len(a))(*s))",
    "class C(*s):\n    pass", "print(collections.deque(s, 2))", "print(len(bytes(s)))",
    "print(len(bytearray(s)))", "x = []\nx.extend(s)\nprint(len(x))", "x = []\nx += s",
    "print(len(dict(zip(s, s))))", "print(len(set().union(s)))", "print(set('a').issuperset(s))",
    "print({1: 2}.keys().isdisjoint(s))", "print(heapq.nlargest(2, s))", "print(any(s))",
    "print(all(s))", "print(sum(1 for _ in s))", "print(operator.countOf(s, 'a'))",
    "print(len(list(reversed(s))))", "print(len(list(enumerate(s))))", "print(s.count('a'))",
    "print(list(itertools.groupby(s))[:1])", "print(len(collections.OrderedDict.fromkeys(s)))",
    "print(len(''.join(map(str, s))))", "d = {}\nd.update(zip(s, s))\nprint(len(d))",
]


def sequence_program(rng):
    """A builtin consuming a long native sequence."""
    n = int(10 ** rng.uniform(5, 7.5))
    seq = rng.choice(LONG_SEQUENCES).format(n=n)
    consumer = rng.choice(SEQUENCE_CONSUMERS)
    return f"{IMPORTS}s = {seq}\n{consumer}\n"


def nesting_program(rng, n):
    """Two values nested `n` deep, walked."""
    setup, step = rng.choice(NESTINGS)
    finish = NESTING_FINISH.get(step, "")
    walk = rng.choice(WALKS)
    body = step.replace("\n", "\n    ")
    return (f"{IMPORTS}{PPRINT_LIKE}{setup}\nfor _ in range({n}):\n    {body}\n{finish}\n"
            f"{walk}\n")


def endless_program(rng, n):
    """A lazy chain of `n` links over an endless source, driven by an endless consumer."""
    setup = rng.choice(ENDLESS_STARTS)
    step = "x = " + rng.choice(ITERATORS)
    consumer = rng.choice(ENDLESS_CONSUMERS)
    return f"{IMPORTS}{setup}\nfor _ in range({n}):\n    {step}\n{consumer}\n"


# A text walk written in the sandboxed language, as a library's pretty-printer would be.
PPRINT_LIKE = ("def pprint_like(v):\n"
               "    if isinstance(v, (list, tuple)):\n"
               "        return '[' + ', '.join(map(pprint_like, v)) + ']'\n"
               "    return repr(v)\n")


def link_program(rng, n):
    """A chain of `n` links of one shape, with a consumer."""
    if rng.random() < 0.45:
        setup = rng.choice(ITERATOR_STARTS)
        step = "x = " + rng.choice(ITERATORS)
        consumer = rng.choice(ITERATOR_CONSUMERS)
    else:
        setup, step, consumers = rng.choice(CALLABLES)
        consumer = rng.choice(consumers)
    if rng.random() < 0.15:
        # Two shapes alternating, so no wrapper only ever meets its own kind.
        other = "x = " + rng.choice(ITERATORS)
        if step.startswith("x = ") and "\n" not in step and step[4:] in ITERATORS:
            step = f"if _ % 2:\n    {step}\nelse:\n    {other}"
    body = step.replace("\n", "\n    ")
    return f"{IMPORTS}{setup}\nfor _ in range({n}):\n    {body}\n{consumer}\n"


def chain_length(rng):
    return int(10 ** rng.uniform(2, 4.7))  # about 100 to 50,000 links


def recursion_limit(rng):
    return rng.choice([None, None, 50, 1000, 20_000, 200_000, 1_000_000])


def programs(seed, count=None):
    """(source, config) pairs: endless unless `count` is given."""
    rng = random.Random(seed)
    n = 0
    while count is None or n < count:
        config = {"max_execution_time": TIME_LIMIT}
        limit = recursion_limit(rng)
        if limit:
            config["max_recursion_depth"] = limit
        if rng.random() < 0.2:
            config["max_memory_bytes"] = rng.choice([4_000_000, 32_000_000])
        shape = rng.random()
        if shape < 0.55:
            src = link_program(rng, chain_length(rng))
        elif shape < 0.62:
            src = sequence_program(rng)
        elif shape < 0.85:
            src = nesting_program(rng, int(10 ** rng.uniform(2, 5.5)))
        else:
            src = endless_program(rng, int(10 ** rng.uniform(0, 3.5)))
        yield src, config
        n += 1


WORKER = r"""
import json, sys, time
{prelude}
import quorvane
for line in sys.stdin:
    src, config = json.loads(line)
    interp = quorvane.Interpreter(config=quorvane.Config(**config))
    # CPU time: a run past its limit burns it, a process a loaded machine stalls does not.
    start = time.process_time()
    r = interp.execute(src)
    elapsed = time.process_time() - start
    again = interp.execute("print(6 * 7)")
    error = None if r.error is None else f"{{type(r.error).__name__}}: {{str(r.error)[:200]}}"
    sys.stdout.write(json.dumps({{"error": error, "elapsed": elapsed,
                                  "usable": again.stdout == "42\n"}}) + "\n")
    sys.stdout.flush()
"""


class ChainWorker(fuzz_runs.Worker):
    """The fuzzer's worker process, given a program and the limits to run it under."""

    def __init__(self, prelude):
        super().__init__(WORKER.format(prelude=prelude))

    def run(self, src, config):
        """("ok", reply) | ("crash", stderr tail) | ("hang", None)."""
        return super().run([src, config], HANG_TIMEOUT)


def verdict(worker, src, config, margin=OVERRUN_MARGIN):
    """None when the program ended soundly, else (kind, detail)."""
    status, reply = worker.run(src, config)
    if status != "ok":
        return status, reply
    if not reply["usable"]:
        return "unusable", reply
    if reply["elapsed"] > config["max_execution_time"] + margin:
        return "overrun", reply
    return None


def run_jobs(worker, jobs, deadline, out_dir, prefix, log, margin=OVERRUN_MARGIN):
    """Runs (source, config) jobs on `worker` until `deadline` (none: all of them), each judged
    by `verdict`; the number tried and the findings as (kind, program, detail), written to
    `out_dir` as PREFIXKIND-NNNN.py."""
    findings = []
    tried = 0
    try:
        for src, config in jobs:
            if deadline and time.time() > deadline:
                break
            tried += 1
            v = verdict(worker, src, config, margin)
            if not v:
                continue
            fuzz_runs.keep_finding(findings, (v[0], src, {"config": config, "reply": v[1]}),
                                     f"after {tried} programs", out_dir, prefix, log)
    finally:
        worker.stop()
    return tried, findings


def fuzz(prelude, seed, deadline, count=None, out_dir=None, log=print):
    """Runs chain programs until `deadline` (or `count` of them); the number tried and the
    findings as (kind, program, detail)."""
    return run_jobs(ChainWorker(prelude), programs(seed, count), deadline, out_dir, "chain-", log)
