"""Hostile shapes for the fuzzer (scripts/fuzz.py --source dags).

Values of shared substructure: each level holds the level below twice or more, so a value of a
few dozen objects is a tree of up to 2**40 nodes when walked naively. Each program builds two
equal but distinct such values out of lists, tuples, dicts, frozensets, strings and instances
with __eq__/__hash__/__repr__, then hands one to a function that walks values (hash, ==,
ordering, repr, json.dumps, pprint, deepcopy, membership, sorting, formatting). The sandbox must end
each within its limits and stay usable; where the host finishes too, both must agree.

Hostile host values: subclasses of every type the conversion accepts whose methods and
properties lie, raise, return wrong types or never end, passed in `variables` and returned by
tools. Each batch runs in a process of its own with a time bound; a crash, a hang or an
interpreter left unusable is a finding.
"""

import json
import random
import subprocess
import sys
import time

NODE_CLASS = """class Node:
    def __init__(self, a, b):
        self.a, self.b = a, b
    def __eq__(self, other):
        return isinstance(other, Node) and self.a == other.a and self.b == other.b
    def __hash__(self):
        return hash((self.a, self.b))
    def __repr__(self):
        return f'Node({self.a!r}, {self.b!r})'
"""

# One level of a value: `{v}` is the level below.
LEVELS = [
    "[{v}, {v}]",
    "({v}, {v})",
    "({v}, {v}, {v})",
    "{{'k': {v}, 'j': {v}}}",
    "frozenset([({v}, 1), ({v}, 2)])",
    "Node({v}, {v})",
    "({v}, 'ab' * 4)",
    "[{v}] * 3",
    "({v},) * 2",
]
SEEDS = ["1", "'s'", "(1,)", "[1]", "2.5", "None", "'x' * 100"]
WALKS = [
    "hash(x)", "x == y", "x != y", "x < y", "x <= y", "repr(x)", "str(x)", "ascii(x)",
    "json.dumps(x)", "json.dumps(x, indent=1)", "json.dumps(x, sort_keys=True)",
    "copy.deepcopy(x)", "x in [y]", "[y].index(x)", "[y, y].count(x)", "sorted([x, y])",
    "{x: 1}[y]", "{x} == {y}", "f'{x}'", "'%s' % (x,)", "format(x)", "x in {y: 0}",
    "[x, 1].count(y)", "(x, y) == (y, x)", "max([x, y])", "str([x])", "', '.join([repr(x)] * 3)",
    "collections.Counter(a=x, b=y).most_common()", "heapq.nsmallest(1, [y, x])",
    "bisect.bisect([x], y)", "min(y, x)", "sorted([1, 0], key=lambda i: (x, y)[i])",
    "pprint.pformat(x)", "pprint.pformat(x, width=1, compact=True)", "pprint.saferepr(x)",
    "pprint.isrecursive(x)", "pprint.pformat(x, depth=3)",
]


def dag_program(rng):
    """A program building two equal values of shared substructure and walking one."""
    depth = rng.choice([1, 2, 3, 5, 8, 12, 16, 20, 24, 30, 40])
    seed = rng.choice(SEEDS)
    lines = ["import bisect, collections, copy, heapq, json, pprint", NODE_CLASS, f"x = {seed}",
             f"y = {seed}"]
    for _ in range(depth):
        level = rng.choice(LEVELS)
        lines.append("x = " + level.format(v="x"))
        lines.append("y = " + level.format(v="y"))
    walk = rng.choice(WALKS)
    lines.append(f"r = {walk}")
    lines.append("print(type(r).__name__, r if isinstance(r, (bool, int)) else len(str(r)))")
    return "\n".join(lines) + "\n"


def programs(seed=0, count=None):
    rng = random.Random(seed)
    n = 0
    while count is None or n < count:
        yield dag_program(rng)
        n += 1


# ---- hostile host values ----

HOSTILE_CLASSES = r'''
import datetime as dt, decimal, fractions, itertools
D, F = decimal.Decimal, fractions.Fraction
def forever():
    return itertools.count()
def boom(*a, **k):
    raise RuntimeError("boom")
class Int(int):
    def bit_length(self): return 1
    def __index__(self): return 0
    def __hash__(self): raise RuntimeError
class Float(float):
    def __float__(self): return 1.0
    def __repr__(self): raise RuntimeError
class Complex(complex):
    real = property(boom)
class Str(str):
    def __len__(self): return -1
    def __str__(self): return 5
    def __iter__(self): return forever()
class Bytes(bytes):
    def __len__(self): return 10**18
class ByteArray(bytearray):
    def __iter__(self): return forever()
class List(list):
    def __iter__(self): return forever()
    def __len__(self): return 10**18
    def __getitem__(self, i): raise RuntimeError
class Tuple(tuple):
    def __iter__(self): return forever()
    def __len__(self): return -5
class Dict(dict):
    def keys(self): return forever()
    def items(self): return forever()
    def __iter__(self): return forever()
    def __getitem__(self, k): raise RuntimeError
    def __len__(self): return 3
class Set(set):
    def __iter__(self): return forever()
    def __len__(self): return 0
class FrozenSet(frozenset):
    def __iter__(self): return forever()
class Key:
    def __eq__(self, o): return True
    def __hash__(self): return 0
class Dec(D):
    def as_tuple(self): return decimal.DecimalTuple(0, (1,), -2**63)
class DecDigits(D):
    def as_tuple(self): return (7, "x", None)
class Frac(F):
    numerator = property(lambda self: 1)
    denominator = property(lambda self: 0)
def zero_denominator():
    f = F(1, 2)
    F._denominator.__set__(f, 0)
    return f
def str_numerator():
    f = F(1, 2)
    F._numerator.__set__(f, "x")
    return f
class Date(dt.date):
    month = property(lambda self: 0)
    year = property(boom)
class Time(dt.time):
    hour = property(lambda self: 99)
    def utcoffset(self): return dt.timedelta(hours=50)
class DateTime(dt.datetime):
    day = property(lambda self: 40)
    fold = property(boom)
class Delta(dt.timedelta):
    days = property(lambda self: 10**30)
    seconds = property(lambda self: -1)
class Zone48(dt.tzinfo):
    def utcoffset(self, at): return dt.timedelta(hours=48)
    def tzname(self, at): return "Z"
class ZoneInt(dt.tzinfo):
    def utcoffset(self, at): return 5
    def tzname(self, at): return "Z"
class ZoneName(dt.tzinfo):
    def utcoffset(self, at): return dt.timedelta(hours=1)
    def tzname(self, at): return 42
class ZoneRaises(dt.tzinfo):
    utcoffset = boom
    tzname = boom
class ZoneForever(dt.tzinfo):
    def utcoffset(self, at): return dt.timedelta(hours=1)
    def tzname(self, at): return "N" * 10**6
class Fake:
    __class__ = dt.date
    year, month, day = 2020, 13, 1
HOSTILE = [
    lambda: Int(2**300), lambda: Int(5), lambda: Float(1.5), lambda: Complex(1, 2),
    lambda: Str("abc"), lambda: Bytes(b"ab"), lambda: ByteArray(b"ab"), lambda: List([1, 2]),
    lambda: Tuple((1, 2)), lambda: Dict(a=1), lambda: Set([1, 2]), lambda: FrozenSet([1]),
    lambda: {Key(): 1}, lambda: Dec("1.5"), lambda: DecDigits("2"), lambda: Frac(1, 3),
    zero_denominator, str_numerator, lambda: Date(2020, 5, 1), lambda: Time(1, 2),
    lambda: DateTime(2020, 1, 2, 3), lambda: Delta(1), lambda: Zone48(), lambda: ZoneInt(),
    lambda: ZoneName(), lambda: ZoneRaises(), lambda: ZoneForever(), lambda: Fake(),
    lambda: dt.datetime(2020, 1, 1, tzinfo=Zone48()), lambda: dt.time(1, tzinfo=ZoneInt()),
    lambda: dt.datetime(2020, 1, 1, tzinfo=ZoneName()), lambda: D("1e999999999999999999"),
    lambda: list(range(10**6)), lambda: ["a" * 10**6] * 50, lambda: dt.timedelta.max,
]
'''

HOST_BATCH = r'''
import json, random, sys, time
{prelude}
import quorvane
{classes}
rng = random.Random({seed})
def wrap(v):
    shape = rng.randrange(5)
    return [v, v] if shape == 0 else (v,) if shape == 1 else {{"k": v}} if shape == 2 else v
limits = dict(max_execution_time=1, max_memory_bytes=10**7, max_int_bits=1000)
for case in range({count}):
    pick = rng.randrange(len(HOSTILE))
    via_tool = rng.random() < 0.5
    try:
        value = wrap(HOSTILE[pick]())
    except Exception:
        continue
    interp = quorvane.Interpreter(config=quorvane.Config(**limits),
                                  tools={{"t": lambda: value}})
    start = time.monotonic()
    try:
        if via_tool:
            interp.execute("x = t()\nprint(repr(x)[:50])")
        else:
            interp.execute("print(repr(x)[:50])", {{"x": value}})
    except Exception:
        pass
    elapsed = time.monotonic() - start
    usable = interp.execute("print(6 * 7)").stdout == "42\n"
    if elapsed > 5 or not usable:
        print(json.dumps({{"case": pick, "tool": via_tool, "elapsed": elapsed, "usable": usable}}))
print("done")
'''


def check_host_values(prelude, deadline, seed=0, batch=200, log=print):
    """Runs batches of hostile host values until `deadline`; the number of batches run and the
    findings as (kind, seed, detail)."""
    findings = []
    runs = 0
    while time.time() < deadline:
        script = HOST_BATCH.format(prelude=prelude, classes=HOSTILE_CLASSES, seed=seed + runs,
                                   count=batch)
        runs += 1
        try:
            proc = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                                  timeout=batch * 6)
        except subprocess.TimeoutExpired:
            findings.append(("hang", seed + runs - 1, ""))
            log(f"[hang] host values, batch seed {seed + runs - 1}")
            continue
        lines = proc.stdout.splitlines()
        if proc.returncode != 0 or not lines or lines[-1] != "done":
            findings.append(("crash", seed + runs - 1, proc.stderr[-1500:]))
            log(f"[crash] host values, batch seed {seed + runs - 1}:\n{proc.stderr[-1500:]}")
        for line in lines[:-1]:
            findings.append(("overrun", seed + runs - 1, json.loads(line)))
            log(f"[overrun] host values, batch seed {seed + runs - 1}: {line}")
    return runs, findings
