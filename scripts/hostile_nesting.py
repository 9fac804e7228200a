"""Hostile nesting for the fuzzer: sources nested 1,000 to 100,000 deep in every bracket, call,
comprehension, lambda, f-string, subscript, unary and binary shape, parsed and compiled at
raised recursion limits up to 10**7 (at module level, in a function body that is called, in a
class body, in a branch that never runs); match patterns nested as deep in every pattern form,
against subjects that match them level by level; compound statements of every form nested
inside each other; values nested as deep, of every kind that holds another, under every text
walk, inside the run and in the host's message and conversion; and containers of every kind
that can hold itself, under every walk that recurses into them. Every program
must end inside its limits with a result or a clear error (SyntaxError, RecursionError, a
limit) and leave its interpreter usable: a crash of the worker, a run past the time limit or an
unusable interpreter is a finding.

Used by fuzz.py as `--source nesting`.
"""

import random

import fuzz_runs
import hostile_chains

TIME_LIMIT = 5.0
# Parsing and compiling a deep source run before the first check point of the clock.
OVERRUN_MARGIN = 1.0
HANG_TIMEOUT = TIME_LIMIT + 20
# The largest source a run accepts.
MAX_SOURCE = 524_288

# (open, close): the expression is open * n + LEAF + close * n.
EXPRESSION_SHAPES = [
    ("(", ")"), ("[", "]"), ("{", "}"), ("(", ",)"), ("{1: ", "}"), ("f(", ")"),
    ("f(*", ")"), ("f(**", ")"), ("f(a=", ")"), ("f(y for y in ", ")"),
    ("(y for y in ", ")"), ("[y for y in ", "]"), ("{y for y in ", "}"),
    ("{y: y for y in ", "}"), ("[y for y in a if ", "]"), ("lambda: ", ""),
    ("lambda a=", ": a"), ("(lambda: ", ")()"), ("a[", "]"), ("a[*", "]"), ("a[1:", "]"),
    ("a[::", "]"), ("-", ""), ("+", ""), ("~", ""), ("not ", ""), ("1 + (", ")"),
    ("1 if 1 else ", ""), ("1 if ", " else 1"), ("2 ** ", ""), ("(y := ", ")"),
    ("f'{", "}'"), ("f'{(", ")}'"), ("a.b(", ")"), ("a and (", ")"), ("(1 < ", ")"),
    ("[*", "]"), ("{**", "}"), ("*", ""), ("await ", ""), ("(yield ", ")"),
    ("abs(", ")"), ("str(", ")"), ("(1, ", ")"), ("[1, ", "]"), ("{1, ", "}"),
]
# Flat chains: LEAF joined by the operator n times (the parser loops, the tree nests).
CHAINS = [" + ", " * ", " - ", " ** ", " and ", " or ", " < ", " | ", " if 1 else ", ".a",
          "[0]", "(0)", " @ "]
LEAVES = ["1", "a", "x", "''", "None", "[]"]
# Where the expression stands; {e} is the expression.
CONTEXTS = [
    "x = {e}\n",
    "if 0:\n    x = {e}\n",
    "def f(a):\n    return {e}\nf(1)\n",
    "def g():\n    x = {e}\n",
    "class C:\n    x = {e}\n",
    "async def h():\n    return {e}\n",
    "def k():\n    yield {e}\nlist(k())\n",
    "z = [{e} for _ in range(1)]\n",
    "print({e})\n",
]
PRELUDE = "a = [1]\nx = 1\ny = 1\ndef f(*p, **k):\n    return 1\n"
# Nested compound statements, one space of indent a level: (head, tail after the last head).
BLOCKS = ["if 1:", "while 0:", "for _ in ():", "try:", "with c:", "def d():", "class K:",
          "async def e():", "match c:", "if 0:\n{i} pass\n{i}elif 1:", "for _ in (1,):",
          "with c as w, c:", "try:\n{i} pass\n{i}except* E:", "try:\n{i} pass\n{i}except E:",
          "@dec\n{i}def g():", "lambda_block", "else_block"]

# Patterns: (open, close) around a leaf pattern, and the subject step that matches one level of
# it (`x` the level inside), or None when the literal subject 1 does.
PATTERN_SHAPES = [
    ("[", "]", "[x]"), ("(", ",)", "(x,)"), ("(", ")", None), ("[*_, ", "]", "[0, x]"),
    ("{1: ", "}", "{1: x}"), ("int(", ")", None), ("C(a=", ")", "C(x)"), ("C(", ")", "C(x)"),
    ("(", " as y)", None), ("(", " | 2)", None), ("(3 | ", ")", None), ("[1, ", ", *_]", "[1, x]"),
    ("({'k': 1} | {2: ", "})", "{2: x}"),
]
PATTERN_LEAVES = ["1", "_", "z", "int()", "1 | 2", "(1 as w)"]
PATTERN_PRELUDE = "class C:\n    __match_args__ = ('a',)\n    def __init__(s, a):\n        s.a = a\n"
# (set-up, step): a value one level deeper at each step, `x` the level before.
VALUE_STEPS = [
    "x = ValueError(x)", "x = KeyError(x)", "x = OSError(x, x)", "x = E(x)",
    "x = ExceptionGroup('g', [ValueError(x)])", "x = (x,)", "x = [x]", "x = {1: x}",
    "x = frozenset([x])", "x = {x}", "x = slice(x)", "x = functools.partial(x)",
    "x = collections.defaultdict(x)", "x = collections.deque([x])",
    "x = collections.OrderedDict(a=x)", "x = collections.Counter(a=x)",
    "x = collections.ChainMap({1: x})", "x = staticmethod(x)", "x = classmethod(x)",
    "x = property(x)", "x = (lambda: 0).__get__(x)", "x = operator.itemgetter(x)",
    "x = operator.methodcaller('m', x)", "x = itertools.repeat(x)", "x = D(x)", "x = N(x)",
    "x = {1: x}.values()", "x = {x: 1}.keys()",
    "x = {1: x}.items()", "x = V(x)", "x = [x, x]", "x = (x, x)",
    "y = ValueError(1)\n    y.__cause__ = x\n    x = y",
    "y = ValueError(1)\n    y.__context__ = x\n    x = y",
]
VALUE_PRELUDE = (
    "import functools, collections, operator, itertools, json, copy\n"
    "from dataclasses import dataclass\nfrom typing import NamedTuple\n"
    "class E(Exception):\n    pass\n"
    "@dataclass\nclass D:\n    a: object\n"
    "class N(NamedTuple):\n    a: object\n"
    "class V:\n    def __init__(s, v):\n        s.v = v\n"
    "    def __repr__(s):\n        return f'V({s.v!r})'\n"
)
# Containers that hold themselves: (make `a` and `b`, each holding itself), and the walks that
# recurse into them.
SELF_HOLDING = [
    "a = []\na.append(a)\nb = []\nb.append(b)",
    "a = {}\na[1] = a\nb = {}\nb[1] = b",
    "a = collections.deque()\na.append(a)\nb = collections.deque()\nb.append(b)",
    "a = collections.OrderedDict()\na[1] = a\nb = collections.OrderedDict()\nb[1] = b",
    "a = collections.defaultdict(list)\na[1] = a\nb = collections.defaultdict(list)\nb[1] = b",
    "a = collections.Counter()\na[1] = a\nb = collections.Counter()\nb[1] = b",
    "a = collections.ChainMap({})\na.maps.append(a)\nb = collections.ChainMap({})\nb.maps.append(b)",
    "a = collections.ChainMap()\na.maps.insert(0, a)\nb = collections.ChainMap()\nb.maps.insert(0, b)",
    "a = [[]]\na[0].append(a)\nb = [[]]\nb[0].append(b)",
    "a = [{}]\na[0][1] = a\nb = [{}]\nb[0][1] = b",
    "a = V(0)\na.v = a\nb = V(0)\nb.v = b",
    "a = D(0)\na.a = a\nb = D(0)\nb.a = b",
    "a = [1, 2]\na.append(a)\nb = [1, 2]\nb.append(b)",
    "a = ValueError()\na.__context__ = ValueError(a)\nb = ValueError()\nb.__context__ = ValueError(b)",
    "a = collections.ChainMap({})\na.maps.append(collections.ChainMap(a))\nb = collections.ChainMap({})\nb.maps.append(b)",
]
CYCLE_WALKS = [
    "s = a == b", "s = a != b", "s = a < b", "s = a <= b", "s = a in [b]", "s = [a].index(b)",
    "s = [a].count(b)", "s = repr(a)", "s = str(a)", "s = copy.deepcopy(a)", "s = copy.copy(a)",
    "s = json.dumps(a)", "s = sorted([a, b])", "s = max([a, b])", "s = hash(a)", "s = len(a)",
    "s = bool(a)", "s = list(a)", "s = dict(a)", "s = a[1]", "s = a['x']", "s = 'x' in a",
    "a['x'] = 1", "del a['x']", "s = a.get('x')", "s = collections.deque([a]) == collections.deque([b])",
    "s = {1: a} == {1: b}", "s = (a,) == (b,)", "s = [a] == [b]", "s = f'{a}'", "print(a)",
    "s = a.copy()", "s = list(a.items())", "s = a | {}", "raise ValueError(a)",
    "s = isinstance(a, collections.abc.Mapping)", "s = heapq.nsmallest(1, [a, b])",
    "s = bisect.bisect([a], b)", "s = copy.deepcopy([a, b])",
]
TEXT_WALKS = [
    "s = repr(x)", "s = str(x)", "s = format(x)", "s = '%r' % (x,)", "s = '%s' % (x,)",
    "s = f'{x!r}'", "s = f'{x}'", "s = f'{x!a:>3}'", "s = ascii(x)", "s = str([x])",
    "s = '{}'.format(x)", "s = '{!r}'.format(x)", "s = '{0[0]!s}'.format([x])", "print(x)",
    "print(x, sep=str(x))", "raise ValueError(x)", "raise E(x)", "raise KeyError(x)",
    "assert 0, x", "s = json.dumps(x, default=repr)", "s = x == copy.copy(x)",
    "s = hash(x)", "s = str({1: x})", "s = repr((x,))",
]


def _depth(rng):
    return int(10 ** rng.uniform(3, 5))


def _limit(rng, n):
    """A recursion limit below or above the nesting: both sides of it are exercised, and limits
    up to 10**7, far past any native stack."""
    if rng.random() < 0.2:
        return int(10 ** rng.uniform(4, 7))
    return max(50, int(n * rng.choice([0.5, 0.9, 1.01, 1.2, 2, 10])))


def expression_program(rng, n):
    if rng.random() < 0.2:
        op = rng.choice(CHAINS)
        leaf = rng.choice(LEAVES)
        e = leaf + "".join(op + (leaf if op.startswith(" ") else "") for _ in range(n))
    else:
        opened, closed = rng.choice(EXPRESSION_SHAPES)
        e = opened * n + rng.choice(LEAVES) + closed * n
    return PRELUDE + rng.choice(CONTEXTS).format(e=e)


def block_program(rng):
    """Compound statements nested as deep as the source size allows, one space of indent a
    level; each `try:` is closed by its `finally:` once the levels inside it are, and each head
    that needs a line after its block gets it there."""
    n = int(10 ** rng.uniform(2, 3))
    heads = [rng.choice(BLOCKS) for _ in range(n)]
    lines = ["c = 0", "E = ValueError", "dec = lambda f: f"]
    tails = []
    level = 0
    for head in heads:
        pad = " " * level
        if head == "match c:":
            lines += [pad + "match c:", pad + " case _:"]
            tails.append((level, []))
            level += 2
            continue
        if head == "lambda_block":
            lines.append(pad + "if (lambda: 1)():")
        elif head == "else_block":
            lines += [pad + "for _ in ():", pad + " pass", pad + "else:"]
        else:
            lines.append(pad + head.replace("{i}", pad))
        tail = [pad + "finally:", pad + " pass"] if head == "try:" else []
        tails.append((level, tail))
        level += 1
    lines.append(" " * level + "pass")
    for _, tail in reversed(tails):
        lines += tail
    src = "\n".join(lines) + "\n"
    return src if len(src) <= MAX_SOURCE else "pass\n"


def pattern_program(rng, n):
    """A match statement whose pattern nests one shape n deep, against a subject built to
    match it level by level (or the literal 1), at module level or in a called function."""
    opened, closed, step = rng.choice(PATTERN_SHAPES)
    pattern = opened * n + rng.choice(PATTERN_LEAVES) + closed * n
    if step and rng.random() < 0.8:
        subject = f"x = 1\nfor _ in range({n}):\n    x = {step}\n"
    else:
        subject = "x = 1\n"
    body = f"match x:\n    case {pattern}:\n        print(1)\n    case _:\n        print(0)\n"
    if rng.random() < 0.3:
        body = "def m(x):\n" + "".join("    " + line + "\n" for line in body.splitlines()) + "m(x)\n"
    return PATTERN_PRELUDE + subject + body


def cycle_program(rng):
    make = rng.choice(SELF_HOLDING)
    walk = rng.choice(CYCLE_WALKS)
    return (f"{VALUE_PRELUDE}import heapq, bisect, collections.abc\n{make}\n"
            f"try:\n    {walk}\nexcept (TypeError, KeyError, ValueError, IndexError):\n    pass\n")


def value_program(rng, n):
    step = rng.choice(VALUE_STEPS)
    walk = rng.choice(TEXT_WALKS)
    return f"{VALUE_PRELUDE}x = 0\nfor _ in range({n}):\n    {step}\n{walk}\n"


def programs(seed, count=None):
    """(source, config) pairs: endless unless `count` is given."""
    rng = random.Random(seed)
    made = 0
    while count is None or made < count:
        n = _depth(rng)
        config = {"max_execution_time": TIME_LIMIT, "max_recursion_depth": _limit(rng, n)}
        shape = rng.random()
        if shape < 0.4:
            src = expression_program(rng, n)
        elif shape < 0.5:
            src = block_program(rng)
        elif shape < 0.62:
            src = pattern_program(rng, n)
        elif shape < 0.75:
            src = cycle_program(rng)
        else:
            if rng.random() < 0.5:
                config.pop("max_recursion_depth")
            src = value_program(rng, n)
            if host := rng.choice([None, "get_variable", "error_text"]):
                config["host"] = host
        if len(src) > MAX_SOURCE:
            continue
        yield src, config
        made += 1


# A job's config may name a host-side step in "host": what the worker does with `x` afterwards,
# reading the error's text or converting the value.
WORKER = r"""
import json, sys, time
{prelude}
import quorvane
for line in sys.stdin:
    src, config = json.loads(line)
    host = config.pop("host", None)
    interp = quorvane.Interpreter(config=quorvane.Config(**config))
    # CPU time: a run past its limit burns it, a process a loaded machine stalls does not.
    start = time.process_time()
    r = interp.execute(src)
    elapsed = time.process_time() - start
    error = None if r.error is None else f"{{type(r.error).__name__}}: {{str(r.error)[:200]}}"
    if host == "get_variable":
        try:
            interp.get_variable("x")
        except Exception as e:
            error = f"{{error}} / host {{type(e).__name__}}"
    elif host == "error_text" and r.error is not None:
        repr(r.error), str(r.error), r.error.args
    again = interp.execute("print(6 * 7)")
    sys.stdout.write(json.dumps({{"error": error, "elapsed": elapsed,
                                  "usable": again.stdout == "42\n"}}) + "\n")
    sys.stdout.flush()
"""


class NestingWorker(fuzz_runs.Worker):
    """The fuzzer's worker process, given a program and the limits to run it under."""

    def __init__(self, prelude):
        super().__init__(WORKER.format(prelude=prelude))

    def run(self, src, config):
        """("ok", reply) | ("crash", stderr tail) | ("hang", None)."""
        return super().run([src, config], HANG_TIMEOUT)


def fuzz(prelude, seed, deadline, count=None, out_dir=None, log=print):
    """Runs nesting programs until `deadline` (or `count` of them); the number tried and the
    findings as (kind, program, detail)."""
    return hostile_chains.run_jobs(NestingWorker(prelude), programs(seed, count), deadline,
                                   out_dir, "nesting-", log, OVERRUN_MARGIN)
