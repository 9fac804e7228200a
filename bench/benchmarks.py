"""The benchmark table: each entry is a name and a function of the build directory that
returns one line of figures."""

import ast
import io
import pathlib
import subprocess
import sys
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


ALL: list = [("parse", parse)]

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


def _timed(command: list) -> tuple[float, str]:
    start = time.perf_counter()
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    return time.perf_counter() - start, out


def _versus_host(source: str):
    def bench(build: pathlib.Path) -> str:
        with tempfile.NamedTemporaryFile("w", suffix=".py", delete=False) as f:
            f.write(source)
            path = f.name
        limits = [
            "--max-operations", "100000000", "--max-while-iterations", "100000000",
        ]
        ours, our_out = _timed([str(build / "qv_run"), path, *limits])
        host, host_out = _timed([sys.executable, "-I", path])
        same = "" if our_out == host_out else " (OUTPUT DIFFERS)"
        return f"{ours:.3f}s vs host {host:.3f}s, ratio {ours / host:.2f}{same}"

    return bench


ALL.append(("numeric loop", _versus_host(NUMERIC_LOOP)))
ALL.append(("recursive fib(25)", _versus_host(FIB)))
ALL.append(("call-heavy loop", _versus_host(CALL_HEAVY)))
ALL.append(("closure-heavy loop", _versus_host(CLOSURE_HEAVY)))
ALL.append(("list and str method calls", _versus_host(METHOD_CALLS)))
ALL.append(("generator pipeline", _versus_host(GENERATORS)))
ALL.append(("displays and comprehensions", _versus_host(DISPLAYS)))
