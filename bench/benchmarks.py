"""The benchmark table: the parser benchmark, the micro-benchmarks (name and source) and the
programs of the suite (bench/programs). bench/run.py times them."""

import ast
import io
import pathlib
import subprocess
import sysconfig
import tempfile
import time
import tokenize
import warnings


def _stdlib_corpus():
    """The host standard library's sources that the host parses, decoded."""
    root = pathlib.Path(sysconfig.get_paths()["stdlib"])
    sources = []
    for path in sorted(root.rglob("*.py")):
        if "site-packages" in path.relative_to(root).parts:
            continue
        data = path.read_bytes()
        try:
            encoding, _ = tokenize.detect_encoding(io.BytesIO(data).readline)
            text = data.decode(encoding)
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")
                ast.parse(text)
        except (SyntaxError, UnicodeDecodeError, ValueError):
            continue
        sources.append(text)
    return sources


def parse(build):
    """Our parser against the host's `ast.parse`, on the same in-memory corpus."""
    sources = _stdlib_corpus()
    encoded = [s.encode("utf-8", errors="surrogatepass") for s in sources]
    megabytes = sum(len(e) for e in encoded) / 1e6
    host_best = float("inf")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        for _ in range(2):
            start = time.perf_counter()
            for text in sources:
                ast.parse(text)
            host_best = min(host_best, time.perf_counter() - start)
    with tempfile.NamedTemporaryFile(suffix=".corpus") as corpus:
        for e in encoded:
            corpus.write(b"%d\n" % len(e))
            corpus.write(e)
        corpus.flush()
        out = subprocess.run([str(build / "parse_bench"), corpus.name, "3"],
                             capture_output=True, text=True, check=True).stdout.split()
    ours, full = float(out[0]), float(out[1])
    return (f"ours {megabytes / ours:.1f} MB/s, host ast.parse {megabytes / host_best:.1f} MB/s, "
            f"ratio {host_best / ours:.1f}x; with compile-time rules and private-name rewriting "
            f"{megabytes / full:.1f} MB/s, ratio {host_best / full:.1f}x "
            f"({megabytes:.1f} MB, {len(sources)} files)")



# The loop that shows whether a run with host tools reads and stores module names as fast as one
# without.
MODULE_LOOP = """
s = 0
for i in range(2 * 10**6):
    s += i % 7
print(s)
"""

NUMERIC_LOOP = """
total = 0
i = 0
while i < 300000:
    total = total + i * 2 % 7
    i += 1
print(total)
"""

ARRAY_ITEMS = """
from array import array
a = array('i')
for i in range(100000):
    a.append(i & 1023)
d = array('d', [0.0]) * 1000
total = 0
for r in range(100):
    for i in range(1000):
        total += a[i * 7 + r]
        d[i] = d[i] + a[i] * 0.5
print(total, d[999])
"""

FIB = """
def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)
print(fib(25))
"""

CALL_HEAVY = """
def add(a, b=1):
    return a + b
def twice(x):
    return add(add(x), b=2)
total = 0
for i in range(200000):
    total = twice(total) % 1000
print(total)
"""

CLOSURE_HEAVY = """
def counter():
    count = 0
    def bump(step):
        nonlocal count
        count += step
        return count
    return bump
adders = [counter() for _ in range(10)]
total = 0
for i in range(100000):
    total = adders[i % 10](i) % 100003
print(total)
"""

METHOD_CALLS = """
stack = []
words = "alpha beta gamma delta".split()
total = 0
for i in range(100000):
    stack.append(i)
    if len(stack) > 8:
        total += stack.pop() + stack.pop()
    line = "-".join(words)
    total += len(line.split("-")) + line.count("a")
print(total, len(stack))
"""

GENERATORS = """
def numbers(n):
    i = 0
    while i < n:
        yield i
        i += 1
def running_total():
    total = 0
    while True:
        total += yield total
squares = sum(x * x for x in numbers(100000))
acc = running_total()
acc.send(None)
for i in range(50000):
    acc.send(i)
print(squares, acc.send(0))
"""

DISPLAYS = """
rows = []
for i in range(20000):
    pair = [i, i + 1, (i, -i), {'k': i, 'v': [i] * 3}]
    rows.append(pair)
squares = [x * x for x in range(100000) if x % 3]
index = {x: str(x) for x in range(50000)}
seen = {x % 1000 for x in range(100000)}
print(len(rows), sum(squares) % 1000, len(index), len(seen))
"""


CALLS = """
def f(a, b):
    return a
def main():
    total = 0
    for i in range(200000):
        total += f(i, 2)
    return total
print(main())
"""

ATTRIBUTES = """
class Box:
    def __init__(self):
        self.x = 1
        self.y = 2
def main():
    box = Box()
    total = 0
    for i in range(200000):
        box.x = i
        total += box.x + box.y
    return total
print(main())
"""

METHOD_CALLS_CLASS = """
class Counter:
    def __init__(self):
        self.n = 0
    def bump(self, k):
        self.n += k
        return self.n
def main():
    c = Counter()
    for i in range(200000):
        c.bump(1)
    return c.n
print(main())
"""

INSTANCES = """
class Point:
    def __init__(self, x, y):
        self.x = x
        self.y = y
def main():
    total = 0
    for i in range(100000):
        total += Point(i, 1).x
    return total
print(main())
"""

UNPACKING = """
def main():
    t = (1, 2, 3)
    total = 0
    for i in range(300000):
        a, b, c = t
        total += c
    return total
print(main())
"""

LOCALS = """
def main():
    z = 0
    for i in range(500000):
        z = i
    return z
print(main())
"""

GLOBALS = """
LIMIT = 7
def main():
    total = 0
    for i in range(300000):
        total += LIMIT
    return total
print(main())
"""

STRING_CONSTANTS = """
def main():
    n = 0
    for i in range(300000):
        s = 'a' + 'b'
        n += len(s)
    return n
print(main())
"""

DICT_SUBSCRIPTS = """
def main():
    d = {'key': 3, 'other': 4}
    total = 0
    for i in range(300000):
        total += d['key']
    return total
print(main())
"""

LRU_EVICTIONS = """
import functools
@functools.lru_cache(maxsize=16384)
def f(n):
    return n
total = 0
for i in range(200000):
    total += f(i % 20000 * 7)
print(total, f.cache_info().currsize)
"""

ORDERED_FIFO = """
from collections import OrderedDict
fifo = OrderedDict()
total = 0
for i in range(200000):
    fifo[i] = i
    if len(fifo) > 4096:
        total += fifo.popitem(last=False)[1]
print(total, len(fifo))
"""

DICT_FRONT_DELETES = """
d = {}
total = 0
for i in range(50000):
    d[i] = i
    if len(d) > 4096:
        k = next(iter(d))
        total += d.pop(k)
    if i % 8 == 0:
        d[next(iter(d))] = 0
print(total, len(d))
"""

# A most-recently-used order kept at the front: each move to the front costs the same whatever
# the size of the dict.
ORDERED_MOVE_TO_FRONT = """
from collections import OrderedDict
recent = OrderedDict.fromkeys(range(4096), 0)
total = 0
for i in range(200000):
    key = (i * 7919) % 4096
    recent.move_to_end(key, last=False)
    if i % 5 == 0:
        old, _ = recent.popitem(last=True)
        recent[old] = i
    total += next(iter(recent))
print(total, len(recent))
"""

HEAPQ_MERGE = """
import heapq
total = 0
for _ in range(5):
    for x in heapq.merge(range(0, 90000, 3), range(1, 90000, 3), range(2, 90000, 3)):
        total += x
print(total)
"""

EXCEPTION_SUBCLASS = """
class AppError(Exception):
    pass
class NotFound(AppError):
    pass
n = 0
for i in range(100000):
    e = NotFound("missing", i)
    n += len(e.args)
print(n)
"""

EXCEPTION_MATCHING = """
class AppError(Exception):
    pass
class NotFound(AppError):
    def __init__(self, key):
        super().__init__(key)
        self.key = key
n = 0
for i in range(60000):
    try:
        raise NotFound(i)
    except KeyError:
        n -= 1
    except AppError as e:
        n += e.key & 1
print(n)
"""

HEAP_TUPLES = """
import heapq
heap = []
total = 0
for i in range(100000):
    heapq.heappush(heap, ((i * 7919) % 10007, i))
    if len(heap) > 1000:
        total += heapq.heappop(heap)[0]
print(total, len(heap))
"""

DATACLASS_METHODS = """
from dataclasses import dataclass
@dataclass(order=True)
class P:
    x: int
    y: int
a = P(1, 2)
n = 0
for i in range(100000):
    b = P(i, 2)
    if a == b:
        n += 1
    if b < a:
        n += 2
print(n)
"""

TUPLE_ORDERING = """
n = 0
pairs = [((i * 7) % 100, i % 13) for i in range(1000)]
for _ in range(100):
    prev = pairs[0]
    for t in pairs:
        if t < prev:
            n += 1
        prev = t
print(n)
"""

CONTEXTMANAGER_EXCEPTION = """
from contextlib import contextmanager
@contextmanager
def guard():
    try:
        yield
    except ValueError:
        pass
n = 0
for i in range(50000):
    with guard():
        n += 1
        raise ValueError(i)
print(n)
"""

GENERATOR_ITERTOOLS = """
import itertools
def source(n):
    for i in range(n):
        yield i
def relay(it):
    yield from it
total = 0
for _ in range(4):
    evens = filter(lambda x: x % 2 == 0, relay(source(100000)))
    total += sum(itertools.islice(itertools.chain(evens, range(10)), 0, None, 3))
print(total)
"""

STRING_FORMATTING = """
parts = []
for i in range(60000):
    parts.append(f"{i:>6}|{i * 0.5:.2f}|" + "%s-%d" % ("k", i) + "{}:{}".format(i, "v"))
print(len("".join(parts)))
"""

DICT_UPDATES = """
from collections import Counter
counts = {}
groups = {}
c = Counter()
for i in range(100000):
    k = i % 97
    counts[k] = counts.get(k, 0) + 1
    groups.setdefault(k % 13, []).append(i)
    c[k % 7] += 1
print(len(counts), len(groups), c.most_common(2))
"""

STR_CHARACTERS = """
from collections import Counter
s = "The quick brown fox jumps over the lazy dog; agents parse logs, 0123456789! " * 300
n = 0
for k in range(8):
    for ch in s:
        pass
    n += len(set(s)) + len(list(s)) + len(Counter(s))
    n += sum(1 for ch in s if ch in "aeiou")
    n += len([s[i] for i in range(0, len(s), 3)]) + len(list(map(ord, s)))
print(n, ch)
"""

# A str built by appending pieces to a local, as agents build reports: CPython appends in place
# to a str only its variable holds, so both loops are linear there.
STR_BUILDING = """
def by_augmented(n):
    t = ''
    for i in range(n):
        t += 'row ' + str(i) + ', '
    return t
def by_rebinding(n):
    t = ''
    for i in range(n):
        t = t + 'abcdefgh' * 4
    return t
print(len(by_augmented(60000)), len(by_rebinding(60000)))
"""

MICRO: list = [
    ("calls f(i, 2)", CALLS),
    ("attribute read and write", ATTRIBUTES),
    ("method calls on an instance", METHOD_CALLS_CLASS),
    ("instance creation", INSTANCES),
    ("unpacking a, b, c = t", UNPACKING),
    ("local store z = i", LOCALS),
    ("global reads", GLOBALS),
    ("string constants 'a' + 'b'", STRING_CONSTANTS),
    ("dict subscripts d['key']", DICT_SUBSCRIPTS),
    ("numeric loop", NUMERIC_LOOP),
    ("array append, index and store", ARRAY_ITEMS),
    ("recursive fib(25)", FIB),
    ("call-heavy loop", CALL_HEAVY),
    ("closure-heavy loop", CLOSURE_HEAVY),
    ("list and str method calls", METHOD_CALLS),
    ("generator pipeline", GENERATORS),
    ("displays and comprehensions", DISPLAYS),
    ("lru_cache evictions", LRU_EVICTIONS),
    ("OrderedDict FIFO popitem", ORDERED_FIFO),
    ("dict front deletions", DICT_FRONT_DELETES),
    ("OrderedDict move_to_end front", ORDERED_MOVE_TO_FRONT),
    ("heapq.merge of ranges", HEAPQ_MERGE),
    ("Exception subclass creation", EXCEPTION_SUBCLASS),
    ("user exception raise/match", EXCEPTION_MATCHING),
    ("heappush/heappop tuples", HEAP_TUPLES),
    ("dataclass init/eq/lt", DATACLASS_METHODS),
    ("tuple ordering (a, b) < (c, d)", TUPLE_ORDERING),
    ("contextmanager with raise", CONTEXTMANAGER_EXCEPTION),
    ("generators, itertools, yield from", GENERATOR_ITERTOOLS),
    ("str formatting and join", STRING_FORMATTING),
    ("dict.get/setdefault/Counter", DICT_UPDATES),
    ("one-char strs of a long str", STR_CHARACTERS),
    ("str built by += and t = t + x", STR_BUILDING),
]

PROGRAMS: list = sorted((pathlib.Path(__file__).resolve().parent / "programs").glob("*.py"))

AGENT_PROGRAMS: list = sorted((pathlib.Path(__file__).resolve().parent / "agent").glob("*.py"))
"""Programs of the kind agents write (parsing, aggregation, regex, json, dataclasses, exceptions,
string building, decorators, generators, dates, money, heapq), written for this suite."""

ALGORITHM_PROGRAMS: list = sorted(
    (pathlib.Path(__file__).resolve().parent / "algorithms").glob("*.py"))
"""Classic algorithm code of the kind people write and agents copy (combinatorial searches,
recursive sorts, big-int sequences, tries, compression, trees, matrices, backtracking, ciphers,
dynamic programming, graph searches), written for this suite; each prints a checksum."""
