"""Memory and work the account might not see: room kept by bodies that shrank, containers dropped
but not yet freed, compiled code and names that grow with nesting, native state, and native
calls whose work is far larger than the operations charged for them. Each program runs in a
process of its own; the tests bound its peak resident memory by the limit and check that the
operation limit stops long native work, never that anything is slow."""

import json
import os

import pytest

import quorvane
from isolated import run_host_program

SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")
SLOWDOWN = 3 if SANITIZED else 1

LIMIT = 8 * 2**20
# The allocator's own pages, the interpreter's caches and the estimate's per-kind sizes come
# on top of the account.
ALLOWED = 2 * LIMIT + 16 * 2**20

# Runs `source` in a fresh Interpreter under `config` and reports its outcome, the peak resident
# memory it grew by over the idle process, and whether the interpreter still works.
PEAK_RUN = """
import json, quorvane
def status(field):
    for line in open('/proc/self/status'):
        if line.startswith(field):
            return int(line.split()[1]) * 1024
interp = quorvane.Interpreter(config=quorvane.Config(**{config!r}))
interp.execute("x = 1")
with open('/proc/self/clear_refs', 'w') as f:
    f.write('5')
resident = status('VmRSS')
r = interp.execute({source!r})
peak = status('VmHWM') - resident
outcome = r.stdout if r.error is None else str(r.error)
print(json.dumps([outcome, peak, interp.execute("print(6 * 7)").stdout]))
"""


def peak_run(source, **config):
    config.setdefault("max_memory_bytes", LIMIT)
    config.setdefault("max_execution_time", 10)
    proc = run_host_program(PEAK_RUN.format(config=config, source=source))
    assert proc.returncode == 0, proc.stderr[-2000:]
    return json.loads(proc.stdout.splitlines()[-1])


# A body made large, shrunk to almost nothing and kept, thousands of times: each keeps no more
# room than its contents need.
SHRUNK = [
    ("list cleared", "x = [0] * 5000\n    x.clear()"),
    ("list sliced away", "x = [0] * 5000\n    del x[1:]"),
    ("list emptied by assignment", "x = [0] * 5000\n    x[:] = []"),
    ("bytearray cleared", "x = bytearray(80000)\n    x.clear()"),
    ("bytearray sliced away", "x = bytearray(80000)\n    del x[::2]\n    del x[1:]"),
    ("StringIO truncated", "x = io.StringIO('a' * 80000)\n    x.truncate(0)"),
    ("array emptied", "x = array.array('d', bytes(80000))\n    del x[:]"),
    ("dict cleared", "x = dict.fromkeys(range(2000))\n    x.clear()"),
    ("Counter cleared", "x = collections.Counter(range(2000))\n    x.clear()"),
    ("instance attributes cleared",
     "x = N()\n    for j in range(2000):\n        setattr(x, str(j), j)\n"
     "    vars(x).clear()"),
]


@pytest.mark.parametrize("name, shrink", SHRUNK, ids=[c[0] for c in SHRUNK])
def test_a_body_that_shrank_gives_back_its_room(name, shrink):
    source = ("import array, collections, io\nclass N:\n    pass\nkeep = []\n"
              "for i in range(4000):\n"
              f"    {shrink}\n    keep.append(x)\nprint(len(keep))")
    outcome, peak, again = peak_run(source, max_operations=10**8)
    assert outcome == "4000\n"
    if not SANITIZED:
        assert peak < ALLOWED, peak
    assert again == "42\n"


# Tables keep their size when keys are removed one by one, as CPython's do (a set's order
# depends on it): the room they keep stays charged, so keeping thousands of them ends at the
# memory limit rather than past it.
THINNED = [
    ("set thinned by discards", "x = set(range(1000))\n    for k in list(x)[1:]:\n        x.discard(k)"),
    ("set thinned by pops", "x = set(range(1000))\n    while len(x) > 1:\n        x.pop()"),
    ("dict thinned by deletions",
     "x = dict.fromkeys(range(1000))\n    for k in list(x)[1:]:\n        del x[k]"),
    ("dict thinned by popitem", "x = dict.fromkeys(range(1000))\n    while len(x) > 1:\n        x.popitem()"),
]


@pytest.mark.parametrize("name, thin", THINNED, ids=[c[0] for c in THINNED])
def test_a_table_thinned_by_removals_stays_charged(name, thin):
    source = (f"keep = []\nfor i in range(4000):\n    {thin}\n    keep.append(x)\n"
              "print(len(keep))")
    outcome, peak, again = peak_run(source, max_operations=10**8)
    assert outcome == "4000\n" or outcome.startswith("LimitExceeded: memory usage"), outcome
    if not SANITIZED:
        assert peak < ALLOWED, peak
    assert again == "42\n"


def test_containers_dropped_in_a_run_are_freed_by_its_end():
    program = """
import quorvane
def resident():
    for line in open('/proc/self/status'):
        if line.startswith('VmRSS'):
            return int(line.split()[1]) * 1024
before = resident()
kept = []
for _ in range(20):
    interp = quorvane.Interpreter()
    assert interp.execute("data = list(range(10**6)); del data").error is None
    kept.append(interp)
print(resident() - before)
interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=32 * 2**20))
print(interp.execute("x = [[] for _ in range(400_000)]").error)
r = interp.execute("for q in range(100):\\n    print(q)")
print(r.error, r.stdout.count("\\n"))
"""
    proc = run_host_program(program)
    assert proc.returncode == 0, proc.stderr[-2000:]
    grown, refused, printed = proc.stdout.splitlines()
    if not SANITIZED:
        # Twenty lists of a million ints pending would hold over 300 MB.
        assert int(grown) < 64 * 2**20, grown
    assert refused.startswith("LimitExceeded: memory usage")
    assert printed == "None 100"


# Nests whose cost grows with the square of the depth when each level keeps or remakes what
# lies below it: they end inside the limits, the interpreter usable after.
NESTS = [
    ("a chain of nested lambdas called in turn",
     "f = " + "lambda: " * 8000 + "1\nx = f" + "()" * 8000 + "\nprint(x)"),
    ("nested generator expressions", "x = " + "list(y for y in " * 1000 + "[1]" + ")" * 1000
     + "\nprint(x)"),
    ("nested generator expressions in a function", "def f():\n    return "
     + "list(y for y in " * 500 + "[1]" + ")" * 500 + "\nprint(f())"),
]


@pytest.mark.parametrize("name, source", NESTS, ids=[c[0] for c in NESTS])
def test_deep_nests_stay_inside_the_limits(name, source):
    program = PEAK_RUN.replace(
        "r = interp.execute({source!r})",
        "import time\nstart = time.process_time()\nr = interp.execute({source!r})\n"
        "used = time.process_time() - start").replace(
        "print(json.dumps([outcome, peak,", "print(json.dumps([used, outcome, peak,")
    config = {"max_operations": 2 * 10**6, "max_memory_bytes": 10**7, "max_execution_time": 2,
              "max_recursion_depth": 20000}
    proc = run_host_program(program.format(config=config, source=source))
    assert proc.returncode == 0, proc.stderr[-2000:]
    used, outcome, peak, again = json.loads(proc.stdout.splitlines()[-1])
    assert outcome == "1\n" or outcome == "[1]\n" or outcome.startswith(
        ("LimitExceeded", "RecursionError")), outcome
    assert used < 2 + 1.5 * SLOWDOWN
    if not SANITIZED:
        assert peak < 2 * 10**7 + 16 * 2**20, peak
    assert again == "42\n"


def test_running_hashes_are_charged_what_they_hold():
    outcome, peak, again = peak_run(
        "import hashlib\nkeep = [hashlib.sha3_512(b'x') for _ in range(10**5)]")
    assert outcome.startswith("LimitExceeded: memory usage"), outcome
    if not SANITIZED:
        assert peak < ALLOWED, peak
    assert again == "42\n"


# Native calls on large inputs, each repeated: (name, setup, call, times). The setup fits the
# operation limit; each call does work far larger than its handful of nodes, and is charged for
# it, so the limit stops the loop long before its work is done.
WORK_LIMIT = 50_000
NATIVE_WORK = [
    ("bytes.split into a million parts", "b = b'a' * 10**6", "r = b.split(b'a')", 4),
    ("str.split into a million parts", "s = ',' * 10**6", "r = s.split(',')", 4),
    ("str.center", "", "r = 'x'.center(6 * 10**6)", 40),
    ("bytes.center", "", "r = b'x'.center(6 * 10**6)", 40),
    ("str.expandtabs", "t = '\\t' * 1000", "r = t.expandtabs(6000)", 40),
    ("bytes(n)", "", "r = bytes(6 * 10**6)", 40),
    ("list * n", "", "r = [0] * 10**6", 4),
    ("tuple * n", "", "r = (0,) * 10**6", 4),
    ("list.count", "xs = [0] * 10**5", "r = xs.count(1)", 4),
    ("list.index", "xs = [0] * 10**5 + [1]", "r = xs.index(1)", 4),
    ("tuple.count", "xs = (0,) * 10**5", "r = xs.count(1)", 4),
    ("deque.count", "import collections\nd = collections.deque([0] * 3 * 10**4)", "r = d.count(1)",
     10),
    ("list.insert at the front", "xs = [0] * 10**5", "xs.insert(0, 1)", 400),
    ("list.reverse", "xs = [0] * 10**5", "xs.reverse()", 400),
    ("bytearray.reverse", "b = bytearray(10**6)", "b.reverse()", 40),
    ("deque.rotate", "import collections\nd = collections.deque([0] * 3 * 10**4)",
     "d.rotate(15_000)", 1000),
    ("hex of a long int", "n = (1 << 800_000) - 1", "r = hex(n)", 400),
    ("format of a long int with grouping", "import sys\nsys.set_int_max_str_digits(0)\nn = 7 ** 100_000",
     "r = format(n, ',')", 4),
    ("int.to_bytes", "n = (1 << 800_000) - 1", "r = n.to_bytes(100_000, 'big')", 800),
    ("int.from_bytes", "b = b'\\xff' * 100_000", "r = int.from_bytes(b, 'big')", 4000),
    ("str.maketrans", "a = 'a' * 10**5\nb = 'b' * 10**5", "r = str.maketrans(a, b)", 400),
    ("json.loads of many values", "import json\nj = '[' + '0,' * 10**5 + '0]'", "r = json.loads(j)",
     80),
    ("struct.calcsize of a long format", "import struct\nf = 'i' * 10**5", "r = struct.calcsize(f)",
     80),
    ("array.byteswap", "import array\na = array.array('i', bytes(10**6))", "a.byteswap()", 100),
    ("math.factorial", "import math", "r = math.factorial(20000)", 10),
    ("math.isqrt of a long int", "import math\nn = (1 << 800_000) - 1", "r = math.isqrt(n)", 2),
    ("math.gcd of long ints", "import math\nn = (1 << 800_000) - 1\nm = (1 << 799_999) - 1",
     "r = math.gcd(n, m)", 2),
    ("copy.deepcopy of many ints", "import copy\nxs = [0] * 10**5", "r = copy.deepcopy(xs)", 4),
    # Comparisons of long texts that are equal but for their last byte, decided in the loop's
    # compiled form: each walks a megabyte.
    *[(f"{call} of long {kind}", f"a = {prefix}'x' * 10**6\nb = a[:-1] + {prefix}'y'", call, 100)
      for kind, prefix in [("strs", ""), ("bytes", "b")]
      for call in ["r = a == b", "r = a < b", "r = a >= b", "r = b in [a]", "r = [a].count(b)"]],
    ("a long SHAKE digest", "import hashlib", "r = hashlib.shake_256(b'').digest(10**6)", 4),
    ("a long SHAKE hexdigest", "import hashlib", "r = hashlib.shake_128(b'').hexdigest(10**6)",
     4),
]


@pytest.mark.parametrize("name, setup, call, times", NATIVE_WORK, ids=[c[0] for c in NATIVE_WORK])
def test_long_native_work_is_charged_its_operations(name, setup, call, times):
    config = quorvane.Config(max_operations=WORK_LIMIT, max_memory_bytes=2**31)
    assert quorvane.Interpreter(config=config).execute(setup + "\npass").error is None
    r = quorvane.Interpreter(config=config).execute(
        f"{setup}\nfor _ in range({times}):\n    {call}\npass")
    assert str(r.error).startswith(f"LimitExceeded: exceeded maximum of {WORK_LIMIT} operations")


def test_parallel_answers_too_large_to_wait_are_let_go_as_they_come():
    program = """
import time, quorvane
def resident():
    for line in open('/proc/self/status'):
        if line.startswith('VmRSS'):
            return int(line.split()[1]) * 1024
answered = []
def tool(n):
    answer = 'a' * 20_000_000
    answered.append(n)
    return answer
interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=10**7),
                              tools={"get": quorvane.Tool(tool, parallelizable=True)})
before = resident()
assert interp.execute("xs = [get(n=i) for i in range(10)]").error is None
# The tools run on the pool after the run; their answers are let go as each comes.
deadline = time.monotonic() + 30
while (len(answered) < 10 or resident() - before > 64 * 2**20) and time.monotonic() < deadline:
    time.sleep(0.05)
print(resident() - before)
print(interp.execute("n = len(xs[3])").error)
print(interp.execute("print(6 * 7)").stdout, end="")
"""
    proc = run_host_program(program)
    assert proc.returncode == 0, proc.stderr[-2000:]
    grown, taken, again = proc.stdout.splitlines()
    if not SANITIZED:
        assert int(grown) < 64 * 2**20, grown
    assert taken.startswith("LimitExceeded: memory usage"), taken
    assert again == "42"


# Runs that each define functions from a large source, under a small limit: the syntax trees and
# compiled bodies the functions keep are charged, so resident memory stays near the limit.
FUNCTION_SOURCES = """
import json, quorvane
def resident():
    for line in open('/proc/self/status'):
        if line.startswith('VmRSS'):
            return int(line.split()[1]) * 1024
interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=10 * 2**20))
before = resident()
errors = set()
for n in range({runs}):
    source = {make}
    r = interp.execute(source)
    errors.add(str(r.error).split(' (')[0])
    assert interp.accounted_bytes() <= 10 * 2**20, interp.accounted_bytes()
print(json.dumps([resident() - before, sorted(errors), interp.execute("print(6 * 7)").stdout]))
"""
FUNCTION_SHAPES = [
    ("one function of 12,000 statements",
     '"def f():\\n" + "".join(f"    x{k} = [1, 2, 3] + [{k}, a, b, c(d)]\\n" for k in range(12000))'
     ' + f"fs{n} = f\\n"'),
    ("7,000 small functions",
     '"".join(f"def f{n}_{k}(x):\\n    return x + {k} * (x - 1) // 3\\n" for k in range(7000))'),
    # Each call compiles the body it runs.
    ("functions called once each",
     '"".join(f"def f{n}_{k}(x):\\n    return x + {k} * (x - 1) // 3 + [x, x][0]\\n"'
     ' for k in range(2000)) + "".join(f"f{n}_{k}(1)\\n" for k in range(2000))'),
]


@pytest.mark.parametrize("name, make", FUNCTION_SHAPES, ids=[c[0] for c in FUNCTION_SHAPES])
def test_functions_defined_from_large_sources_are_charged_what_they_keep(name, make):
    proc = run_host_program(FUNCTION_SOURCES.format(runs=30, make=make))
    assert proc.returncode == 0, proc.stderr[-2000:]
    grown, errors, again = json.loads(proc.stdout.splitlines()[-1])
    if not SANITIZED:
        assert grown < 96 * 2**20, grown
    assert all(e == "None" or e.startswith("LimitExceeded: memory usage") for e in errors), errors
    assert again == "42\n"


def test_a_compiled_body_is_charged_and_given_back_with_its_function():
    interp = quorvane.Interpreter()
    interp.execute("def f():\n" + "".join(f"    x{k} = [1, 2, {k}]\n" for k in range(2000)))
    defined = interp.accounted_bytes()
    assert interp.execute("f()").error is None
    compiled = interp.accounted_bytes()
    assert compiled > defined
    interp.execute("del f")
    assert interp.accounted_bytes() < defined


# Answers of parallel calls that arrive after their run: each is charged as it arrives, one
# that does not fit beside the state and the others is dropped and its place holds the memory
# error, so the state stays inside its limit and the next run can use it.
ARRIVING_ANSWERS = """
import json, time, quorvane
def resident():
    for line in open('/proc/self/status'):
        if line.startswith('VmRSS'):
            return int(line.split()[1]) * 1024
answered = []
def tool(n):
    answer = 'a' * {size}
    answered.append(n)
    return answer
interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=10 * 2**20),
                              tools={{"get": quorvane.Tool(tool, parallelizable=True)}})
before = resident()
first = str(interp.execute({source!r}).error)
deadline = time.monotonic() + 30
while len(answered) < {calls} and time.monotonic() < deadline:
    time.sleep(0.05)
time.sleep(0.2)
grown = resident() - before
used = [str(interp.execute(f"n = len(xs[{{i}}])").error) for i in range({calls})]
print(json.dumps([first, grown, used, interp.accounted_bytes(),
                  interp.execute("print(6 * 7)").stdout]))
"""
ARRIVALS = [
    ("ten answers of 50 MB", 50_000_000, 10, "xs = [get(n=i) for i in range(10)]"),
    ("ten answers of 3 MB", 3_000_000, 10, "xs = [get(n=i) for i in range(10)]"),
    ("sixty answers of 50 MB gathered", 50_000_000, 60,
     "import asyncio\nasync def main():\n    return await asyncio.gather(*[get(n=i) for i in range(60)])\n"
     "try:\n    xs = asyncio.run(main())\nexcept Exception as e:\n    xs = [e] * 60"),
]


@pytest.mark.parametrize("name, size, calls, source", ARRIVALS, ids=[c[0] for c in ARRIVALS])
def test_answers_arriving_after_the_run_keep_the_state_inside_its_limit(name, size, calls,
                                                                       source):
    proc = run_host_program(ARRIVING_ANSWERS.format(size=size, calls=calls, source=source))
    assert proc.returncode == 0, proc.stderr[-2000:]
    first, grown, used, accounted, again = json.loads(proc.stdout.splitlines()[-1])
    assert first == "None", first
    if not SANITIZED:
        assert grown < 128 * 2**20, grown
    assert all(u == "None" or u.startswith("LimitExceeded: memory usage")
               or u.startswith("TypeError: object of type") for u in used), used
    if size < 10 * 2**20:
        assert "None" in used
    assert accounted <= 10 * 2**20
    assert again == "42\n"
