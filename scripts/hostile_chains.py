"""Hostile shapes for the fuzzer: chains of wrappers that builtins and library modules make
(lazy iterators, callable wrappers, descriptors, context managers, callbacks), each wrapping
the one before, up to 50,000 long, under random recursion limits. Every program must end
inside its limits with a result or a clear error and leave its interpreter usable: a crash of
the worker, a run past the time limit or an unusable interpreter is a finding.

Used by fuzz.py as `--source chains`.
"""

import json
import pathlib
import random
import sys
import time

import fuzz

ROOT = pathlib.Path(__file__).resolve().parent.parent

# The time limit of every program, and how far past it a run may end before it counts as an
# overrun (the clock is read every 100th operation and in native loops).
TIME_LIMIT = 2.0
OVERRUN_MARGIN = 1.0
# How long the worker may stay silent before it counts as hung.
HANG_TIMEOUT = TIME_LIMIT + 10

# A program is IMPORTS, the shape's set-up, `for _ in range(N): <step>`, and a consumer that
# drives the chain. Steps name the previous link `x`.
IMPORTS = ("import functools, itertools, operator, contextlib, copy, json, re, collections, "
           "heapq, statistics\n")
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
        yield link_program(rng, chain_length(rng)), config
        n += 1


WORKER = r"""
import json, sys, time
{prelude}
import quorvane
for line in sys.stdin:
    src, config = json.loads(line)
    interp = quorvane.Interpreter(config=quorvane.Config(**config))
    start = time.monotonic()
    r = interp.execute(src)
    elapsed = time.monotonic() - start
    again = interp.execute("print(6 * 7)")
    error = None if r.error is None else f"{{type(r.error).__name__}}: {{str(r.error)[:200]}}"
    sys.stdout.write(json.dumps({{"error": error, "elapsed": elapsed,
                                  "usable": again.stdout == "42\n"}}) + "\n")
    sys.stdout.flush()
"""


class ChainWorker(fuzz.Worker):
    """The fuzzer's worker process, given a program and the limits to run it under."""

    def __init__(self, prelude):
        super().__init__(WORKER.format(prelude=prelude))

    def run(self, src, config):
        """("ok", reply) | ("crash", stderr tail) | ("hang", None)."""
        return super().run([src, config], HANG_TIMEOUT)


def verdict(worker, src, config):
    """None when the program ended soundly, else (kind, detail)."""
    status, reply = worker.run(src, config)
    if status != "ok":
        return status, reply
    if not reply["usable"]:
        return "unusable", reply
    if reply["elapsed"] > config["max_execution_time"] + OVERRUN_MARGIN:
        return "overrun", reply
    return None


def fuzz(prelude, seed, deadline, count=None, out_dir=None, log=print):
    """Runs chain programs until `deadline` (or `count` of them); the number tried and the
    findings as (kind, program, detail)."""
    worker = ChainWorker(prelude)
    findings = []
    tried = 0
    try:
        for src, config in programs(seed, count):
            if time.time() > deadline:
                break
            tried += 1
            v = verdict(worker, src, config)
            if not v:
                continue
            findings.append((v[0], src, {"config": config, "reply": v[1]}))
            log(f"[{v[0]}] after {tried} programs, config {config}:\n{src}\n"
                f"{json.dumps(v[1])[:1500]}\n")
            if out_dir:
                out_dir.mkdir(parents=True, exist_ok=True)
                (out_dir / f"chain-{v[0]}-{len(findings):04d}.py").write_text(
                    f"# {v[0]} under {config}: {json.dumps(v[1])[:1000]}\n{src}")
    finally:
        worker.stop()
    return tried, findings
