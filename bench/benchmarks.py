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



NUMERIC_LOOP = """
total = 0
i = 0
while i < 300000:
    total = total + i * 2 % 7
    i += 1
print(total)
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
    ("recursive fib(25)", FIB),
    ("call-heavy loop", CALL_HEAVY),
    ("closure-heavy loop", CLOSURE_HEAVY),
    ("list and str method calls", METHOD_CALLS),
    ("generator pipeline", GENERATORS),
    ("displays and comprehensions", DISPLAYS),
]

PROGRAMS: list = sorted((pathlib.Path(__file__).resolve().parent / "programs").glob("*.py"))
