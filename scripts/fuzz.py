"""Differential fuzzer: random programs run in CPython 3.11 and in the sandbox, each side in
a worker process of its own, and every crash, hang past the limits or difference in output is
reported with a minimised program. The sandbox speaks Python 3.11, so the reference is a
CPython 3.11: the running one, or the one `--host-python` names.

Programs come from two sources: a generator of expression and statement programs over the
builtin kinds, Decimal and Fraction, printed by repr and by pprint and checked against the
numbers ABCs (seeded, reproducible), and hypothesmith's grammar-based programs.

With `--source chains`, the programs are hostile_chains.py's deep wrapper chains instead, each
judged on its own (crash, hang, time overrun, unusable interpreter), with no host to compare;
`--source loops` runs hostile_loops.py's native loops of the script's length and its memory the
account might miss, judged the same way and on resident memory; `--source nesting` runs
hostile_nesting.py's deeply nested sources and values, judged as the chains are.
`--source containers` runs the container state machines (fuzz_containers.py), each keeping one
container through long histories compared step by step with the host's own; `--source classes`
those of class namespaces, slots, special methods, deque iterators and set building
(tests/class_machines.py), resumed from exported state between steps. `--machines A,B` runs
only the machines named. `--source growth`
runs hostile_growth.py's growth patterns of every kind of object, judged on peak resident
memory against the memory limit. `--source callbacks` runs hostile_callbacks.py's native
routines whose callbacks change the container they work on, compared with the host as the
generated programs are.

Usage: fuzz.py [--build DIR] [--minutes M] [--seed S] [--count N]
               [--source gen|hypothesmith|both|chains|dags|results|loops|nesting|containers|classes|growth|
                        callbacks]
               [--machines A,B]
               [--out DIR] [--host-python PYTHON3.11]
"""

import argparse
import json
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import time

from fuzz_runs import HOST_TIMEOUT, Worker, keep_finding, sandbox_prelude


LIMITS = {"max_execution_time": 2, "max_memory_bytes": 64 * 1024 * 1024}
# How long past its time limit a sandbox run may take before it counts as stuck.
HANG_MARGIN = 8

# ---- the program generator ----

SMALL_INTS = ["0", "1", "-1", "2", "3", "7", "-5", "10", "255", "2**63", "-2**64", "10**20"]
FLOATS = ["0.0", "-0.0", "1.5", "-2.25", "1e300", "float('inf')", "float('nan')", "1e-310"]
STRS = ["''", "'a'", "'abc'", "'A b C'", "'10'", "'\\u00e9x'", "'a,b,,c'", "' x '", "'%s'"]
BYTES = ["b''", "b'ab'", "b'\\x00\\xff'", "bytearray(b'xy')"]
NUMBERS = ["Decimal('1.5')", "Decimal('-0')", "Decimal('nan')", "Decimal(7)", "Fraction(1, 3)",
           "Fraction(-5, 2)"]
UNARY = ["-", "+", "~", "not "]
BINARY = ["+", "-", "*", "//", "%", "**", "<<", ">>", "&", "|", "^", "/", "==", "!=", "<", "<=",
          ">", ">=", "in", "not in", "is", "and", "or"]
FUNCS1 = ["len", "str", "repr", "bool", "int", "float", "abs", "list", "tuple", "set",
          "frozenset", "sorted", "min", "max", "sum", "any", "all", "hex", "oct", "bin", "chr",
          "ord", "round", "type", "reversed", "enumerate", "iter", "ascii", "callable",
          "divmod", "pow", "isinstance", "zip", "map", "filter", "dict", "bytes", "format"]
METHODS = ["append(0)", "pop()", "split(',')", "join(['x', 'y'])", "upper()", "strip()",
           "replace('a', 'bb')", "count(1)", "index(1)", "keys()", "items()", "get(1)",
           "copy()", "sort()", "reverse()", "find('b')", "startswith('a')", "encode()",
           "decode()", "bit_length()", "is_integer()", "hex()", "add(1)", "update([1])",
           "setdefault(2, 3)", "insert(0, 9)", "extend('ab')", "title()", "zfill(5)",
           "partition('b')", "center(7, '*')", "conjugate()", "as_integer_ratio()",
           "quantize(Decimal('0.1'))", "sqrt()", "normalize()", "limit_denominator(2)",
           "__round__(1)", "__pow__(2, 5)", "__floor__()"]
NAMES = ["a", "b", "c", "d"]
PPRINT_OPTIONS = ["width=1", "width=12", "width=30", "depth=1", "depth=2", "indent=3",
                  "compact=True", "sort_dicts=False", "underscore_numbers=True"]
# CPython 3.11 hashes None and NaNs by their addresses (and so the tuples and frozensets that
# hold them), so a set holding one walks in an order that differs between runs and builds of
# CPython: the programs walk such sets sorted.
WALK = """def by_address(v):
    if v is None or (isinstance(v, (float, Decimal)) and v != v):
        return True
    return isinstance(v, (tuple, frozenset)) and any(by_address(x) for x in v)
def walk(v):
    if isinstance(v, (set, frozenset)) and any(by_address(x) for x in v):
        return sorted(v, key=repr)
    return v"""


class Generator:
    def __init__(self, rng):
        self.rng = rng

    def atom(self):
        r = self.rng.random()
        if r < 0.2:
            return self.rng.choice(NAMES)
        if r < 0.4:
            return self.rng.choice(SMALL_INTS)
        if r < 0.5:
            return self.rng.choice(FLOATS)
        if r < 0.65:
            return self.rng.choice(STRS)
        if r < 0.7:
            return self.rng.choice(BYTES)
        if r < 0.76:
            return self.rng.choice(NUMBERS)
        return self.rng.choice(["None", "True", "False", "[]", "()", "{}", "1j", "range(5)",
                                "range(-3, 9, 2)", "set()"])

    def expr(self, depth=0):
        if depth > 3 or self.rng.random() < 0.3:
            return self.atom()
        r = self.rng.random()
        sub = lambda: self.expr(depth + 1)  # noqa: E731
        if r < 0.3:
            return f"({sub()} {self.rng.choice(BINARY)} {sub()})"
        if r < 0.38:
            return f"({self.rng.choice(UNARY)}{sub()})"
        if r < 0.55:
            name = self.rng.choice(FUNCS1)
            args = ", ".join(sub() for _ in range(self.rng.choice([1, 1, 1, 2])))
            return f"{name}({args})"
        if r < 0.65:
            return f"{sub()}.{self.rng.choice(METHODS)}"
        if r < 0.72:
            return "[" + ", ".join(sub() for _ in range(self.rng.randint(0, 3))) + "]"
        if r < 0.77:
            return "(" + "".join(sub() + ", " for _ in range(self.rng.randint(0, 3))) + ")"
        if r < 0.82:
            return "{" + ", ".join(f"{sub()}: {sub()}" for _ in range(self.rng.randint(0, 2))) + "}"
        if r < 0.87:
            return f"{sub()}[{sub()}]"
        if r < 0.9:
            return f"{sub()}[{self.rng.choice(['1:', ':-1', '::2', '::-1', '1:3'])}]"
        if r < 0.94:
            return f"[x for x in walk({sub()}) if x]"
        if r < 0.97:
            return f"({sub()} if {sub()} else {sub()})"
        return f"f'{{{sub()}!r:>5}}'"

    def statement(self):
        r = self.rng.random()
        if r < 0.35:
            return f"{self.rng.choice(NAMES)} = {self.expr()}"
        if r < 0.45:
            return f"{self.rng.choice(NAMES)} {self.rng.choice(['+=', '*=', '-=', '|='])} {self.expr()}"
        if r < 0.5:
            return f"del {self.rng.choice(NAMES)}"
        if r < 0.55:
            return f"for x in walk({self.expr()}):\n    print(repr(x))"
        if r < 0.62:
            options = ", ".join(self.rng.sample(PPRINT_OPTIONS, self.rng.randint(0, 3)))
            return f"print(pprint.pformat(walk({self.expr()}), {options}))"
        if r < 0.66:
            return f"print([isinstance({self.expr()}, c) for c in NUMBER_ABCS])"
        return f"print(repr({self.expr()}))"

    def program(self):
        lines = ["from decimal import Decimal", "from fractions import Fraction", WALK,
                 "import numbers, pprint",
                 "NUMBER_ABCS = (numbers.Number, numbers.Complex, numbers.Real, numbers.Rational,"
                 " numbers.Integral)"]
        lines += [f"{n} = {self.atom()}" for n in NAMES]
        for _ in range(self.rng.randint(3, 12)):
            stmt = self.statement().replace("\n", "\n    ")
            lines.append(f"try:\n    {stmt}\nexcept Exception as e:\n    print(type(e).__name__)")
        return "\n".join(lines) + "\n"


def hypothesmith_programs(count):
    import warnings

    import hypothesmith
    from hypothesis.errors import NonInteractiveExampleWarning

    warnings.simplefilter("ignore", NonInteractiveExampleWarning)
    strategy = hypothesmith.from_grammar()
    for _ in range(count):
        yield strategy.example()


# ---- the workers ----

HOST_WORKER = r"""
import io, json, sys, contextlib
for line in sys.stdin:
    src = json.loads(line)
    out = io.StringIO()
    error = None
    try:
        with contextlib.redirect_stdout(out):
            exec(compile(src, "<fuzz>", "exec"), {"__name__": "__main__"})
    except BaseException as e:
        error = type(e).__name__
    sys.__stdout__.write(json.dumps({"stdout": out.getvalue(), "error": error}) + "\n")
    sys.__stdout__.flush()
"""

SANDBOX_WORKER = r"""
import json, sys
{prelude}
import quorvane
LIMITS = {limits!r}
for line in sys.stdin:
    src = json.loads(line)
    interp = quorvane.Interpreter(config=quorvane.Config(**LIMITS))
    r = interp.execute(src)
    error = kind = None
    if r.error is not None:
        kind = type(r.error).__name__
        text = str(r.error)
        error = text.split(":", 1)[0] if kind == "PythonException" else kind
    again = interp.execute("print(6 * 7)")
    sys.stdout.write(json.dumps({{"stdout": r.stdout, "error": error, "kind": kind,
                                  "usable": again.stdout == "42\n"}}) + "\n")
    sys.stdout.flush()
"""


class Recorded:
    """The host side answered from stored replies of CPython 3.11 (program -> reply); it
    cannot judge any other program."""

    def __init__(self, replies):
        self.replies = replies

    def run(self, src, timeout):
        return ("ok", self.replies[src]) if src in self.replies else ("unknown", None)

    def is_stable(self, src, first):
        return True

    def stop(self):
        pass


# Default reprs show addresses ("<enumerate object at 0x...>"), which differ between the two.
ADDRESS = re.compile(r" (at|@) 0x[0-9a-f]+")


def sorted_none_sets(text):
    """`text` with the members of every set display that holds None or a NaN sorted: CPython
    3.11 hashes them by their addresses, so such a set shows in an order that differs between
    its runs."""
    out, _ = _displays(text, 0, "")
    return out


def _displays(text, i, close):
    """The text from `i` up to the unmatched `close` (or the end), with its set displays that
    hold None or a NaN sorted; and the index of that `close`."""
    out = []
    pairs = {"{": "}", "[": "]", "(": ")"}
    while i < len(text) and text[i] != close:
        c = text[i]
        if c in "'\"":
            j = i + 1
            while j < len(text) and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            # A str's repr may show a set's repr inside it (an f-string of one).
            inner, _ = _displays(text[i + 1:j], 0, "")
            out.append(c + inner + text[j:j + 1])
            i = j + 1
        elif c in pairs:
            inner, j = _displays(text, i + 1, pairs[c])
            if c == "{":
                inner = _sorted_set_members(inner)
            out.append(c + inner + text[j:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out), i


def _sorted_set_members(inner):
    """The members of a set display sorted when one holds None or a NaN; a dict display as it
    was."""
    members, depth, start, quote = [], 0, 0, None
    for i, c in enumerate(inner):
        if quote:
            quote = None if c == quote and inner[i - 1] != "\\" else quote
        elif c in "'\"":
            quote = c
        elif c in "{[(":
            depth += 1
        elif c in "}])":
            depth -= 1
        elif depth == 0 and c == ":":
            return inner
        elif depth == 0 and c == ",":
            members.append(inner[start:i].strip())
            start = i + 1
    members.append(inner[start:].strip())
    by_address = any(re.search(r"\bNone\b|\bnan\b|'-?s?NaN'", m) for m in members)
    return ", ".join(sorted(members)) if by_address else inner


def verdict(host, sandbox, src):
    """None when the sandbox behaved, else (kind, detail). With no host, only crashes, hangs
    and an unusable interpreter count."""
    status, reply = sandbox.run(src, LIMITS["max_execution_time"] + HANG_MARGIN)
    if status != "ok":
        return status, reply
    if not reply["usable"]:
        return "unusable", reply
    if reply["kind"] not in (None, "PythonException"):
        return None  # a limit, refusal or unsupported feature: sandbox behaviour of its own
    if host is None:
        return None
    hstatus, hreply = host.run(src, HOST_TIMEOUT)
    if hstatus != "ok" or hreply["error"] in ("MemoryError", "RecursionError"):
        return None  # the host cannot judge this one
    if "MemoryError" in hreply["stdout"]:
        return None  # the sandbox refuses such sizes with errors of its own
    if hreply["error"] == "SyntaxError" or reply["error"] == "SyntaxError":
        return None
    host_out = sorted_none_sets(ADDRESS.sub(" at 0x", hreply["stdout"]))
    sandbox_out = sorted_none_sets(ADDRESS.sub(" at 0x", reply["stdout"]))
    if (host_out, hreply["error"]) == (sandbox_out, reply["error"]):
        return None
    if not host.is_stable(src, hreply):
        return None  # the output depends on addresses (split reprs, sets ordered by id)
    return "differs", {"host": hreply, "sandbox": reply}


def minimise(host, sandbox, src, kind):
    """Drops top-level statements while the same kind of fault remains."""
    blocks = []
    for line in src.splitlines(keepends=True):
        if blocks and line[:1] in (" ", "\t", "e") and not line.startswith("e = "):
            blocks[-1] += line
        else:
            blocks.append(line)
    i = 0
    while i < len(blocks) and len(blocks) > 1:
        trial = blocks[:i] + blocks[i + 1:]
        v = verdict(host, sandbox, "".join(trial))
        if v and v[0] == kind:
            blocks = trial
        else:
            i += 1
    return "".join(blocks)


def fuzz(programs, prelude, host, out_dir=None, deadline=None, log=print):
    """Runs `programs` (the sandbox worker starts with `prelude`) and compares with `host` (a
    Worker of HOST_WORKER, a Recorded, or None); the number tried and the findings as (kind,
    minimised program, detail)."""
    sandbox = Worker(SANDBOX_WORKER.format(prelude=prelude, limits=LIMITS))
    findings = []
    tried = 0
    try:
        for src in programs:
            if deadline and time.time() > deadline:
                break
            tried += 1
            v = verdict(host, sandbox, src)
            if not v:
                continue
            small = minimise(host, sandbox, src, v[0])
            v = verdict(host, sandbox, small) or v
            keep_finding(findings, (v[0], small, v[1]), f"after {tried} programs", out_dir,
                         log=log)
    finally:
        if host:
            host.stop()
        sandbox.stop()
    return tried, findings


def generated(seed, count=None):
    rng = random.Random(seed)
    g = Generator(rng)
    n = 0
    while count is None or n < count:
        yield g.program()
        n += 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=None)
    ap.add_argument("--minutes", type=float, default=60)
    ap.add_argument("--seed", type=int, default=0)
    ap.add_argument("--count", type=int, default=None)
    ap.add_argument("--source", choices=["gen", "hypothesmith", "both", "chains", "dags", "results",
                                          "loops", "nesting", "containers", "classes", "growth",
                                          "callbacks"],
                    default="both")
    ap.add_argument("--machines", default=None,
                    help="for containers and classes: the machines to run, comma-separated")
    ap.add_argument("--out", default="build/fuzz")
    ap.add_argument("--host-python", default=None,
                    help="the CPython 3.11 to compare with (default: this one, or python3.11)")
    args = ap.parse_args()
    import hostile_dags
    host_python = args.host_python or (
        sys.executable if sys.version_info[:2] == (3, 11) else shutil.which("python3.11"))
    if not host_python or subprocess.run(
            [host_python, "-c", "import sys; sys.exit(sys.version_info[:2] != (3, 11))"]).returncode:
        print("fuzz.py: the differential fuzz compares with CPython 3.11, the language the "
              "sandbox speaks; name one with --host-python /path/to/python3.11", file=sys.stderr)
        return 2

    def programs():
        if args.source == "dags":
            yield from hostile_dags.programs(args.seed, args.count)
            return
        if args.source == "callbacks":
            import hostile_callbacks
            yield from hostile_callbacks.programs(args.seed, args.count)
            return
        gen = generated(args.seed)
        hyp = hypothesmith_programs(10**9) if args.source != "gen" else None
        n = 0
        while args.count is None or n < args.count:
            if args.source != "hypothesmith":
                yield next(gen)
            if hyp is not None:
                yield next(hyp)
            n += 1

    deadline = time.time() + args.minutes * 60
    start = time.time()
    if args.source == "results":
        import hostile_results
        tried, findings = hostile_results.fuzz(
            hostile_results.programs(args.seed, args.count), sandbox_prelude(args.build),
            pathlib.Path(args.out), deadline, log=lambda s: print(s, flush=True))
    elif args.source == "loops":
        import hostile_loops
        tried, findings = hostile_loops.fuzz(
            hostile_loops.programs(args.seed, args.count), sandbox_prelude(args.build),
            pathlib.Path(args.out), deadline, log=lambda s: print(s, flush=True))
    elif args.source == "nesting":
        import hostile_nesting
        tried, findings = hostile_nesting.fuzz(sandbox_prelude(args.build), args.seed, deadline,
                                               args.count, pathlib.Path(args.out),
                                               log=lambda s: print(s, flush=True))
    elif args.source in ("containers", "classes"):
        import fuzz_containers
        tried, findings = fuzz_containers.fuzz(
            sandbox_prelude(args.build), args.seed, deadline, pathlib.Path(args.out),
            args.machines.split(",") if args.machines else None,
            log=lambda s: print(s, flush=True),
            module="class_machines" if args.source == "classes" else "container_machines")
    elif args.source == "growth":
        import hostile_growth
        tried, findings = hostile_growth.fuzz(
            hostile_growth.programs(args.seed, args.count), sandbox_prelude(args.build),
            pathlib.Path(args.out), deadline, log=lambda s: print(s, flush=True))
    elif args.source == "chains":
        import hostile_chains
        tried, findings = hostile_chains.fuzz(sandbox_prelude(args.build), args.seed, deadline,
                                              args.count, pathlib.Path(args.out),
                                              log=lambda s: print(s, flush=True))
    else:
        # The dags source spends half its time on hostile host values.
        halfway = (start + deadline) / 2 if args.source == "dags" else deadline
        tried, findings = fuzz(programs(), sandbox_prelude(args.build), Worker(HOST_WORKER, host_python),
                               pathlib.Path(args.out), halfway, log=lambda s: print(s, flush=True))
        if args.source == "dags":
            batches, found = hostile_dags.check_host_values(sandbox_prelude(args.build), deadline,
                                                            args.seed, log=lambda s: print(s, flush=True))
            print(f"{batches} batches of hostile host values")
            findings += found
    kinds = {}
    for kind, _, _ in findings:
        kinds[kind] = kinds.get(kind, 0) + 1
    print(f"{tried} programs in {time.time() - start:.0f}s; findings: {kinds or 'none'}")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
