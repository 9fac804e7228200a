"""The benchmark table: each entry is a name and a function of the build directory that
returns one line of figures."""

import pathlib
import subprocess
import sys
import tempfile
import time

ALL: list = []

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
