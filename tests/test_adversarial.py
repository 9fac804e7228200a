"""Inputs an attacker would try: each runs in a process of its own, so a crash of the host
fails its case instead of the suite. Every case must end with a clear error, a limit error or
CPython's result, and leave the interpreter usable for another run."""

import json
import os

import pytest

from isolated import run_host_program

DEEP = {"max_recursion_depth": 100_000}
# Under AddressSanitizer every native frame is several times larger, so deep nesting fills
# (and charges) several times the stack segments: cases without a memory limit of their own get
# room for that.
SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")
# Time bounds stretch by this factor there: operations up to a limit take several times longer.
SLOWDOWN = 3 if SANITIZED else 1
# Limits that leave only the clock to stop big-number work.
HUGE_INTS = {"max_operations": 10**12, "max_int_bits": 10**9, "max_memory_bytes": 10**10}
POW_OPERANDS = "a = 2**(10**6 - 1) - 1\n"
# A parallel tool that keeps running Python for a second.
BUSY_TOOL = """
import time
def busy(**kwargs):
    end = time.monotonic() + 1
    while time.monotonic() < end:
        time.sleep(0.001)
    return 1
TOOLS, VARIABLES = {"busy": quorvane.Tool(busy, parallelizable=True)}, None
"""

# A group of a million members, and a loop of except* clauses that raise its matched part again.
MILLION_GROUP = "g = ExceptionGroup('x', [ValueError(i) if i % 2 else KeyError(i) for i in range(10**6)])\n"
RAISE_AGAIN = ("while True:\n    try:\n        try:\n            raise g\n"
               "        except* ValueError:\n            raise\n    except ExceptionGroup:\n        pass")
LONG_RUN = {"max_execution_time": 1, "max_operations": 10**12}
# The sanitizer build steps a native loop ten times slower: a tenth of the operations shows the
# same limit met in the same wall time.
NATIVE_OPERATIONS = 10**6 if SANITIZED else 10**7

# Items whose comparisons empty the list or deque `h` they are compared in.
CLEARING_ITEMS = """import heapq, collections
class A:
    def __init__(s, v):
        s.v = v
    def __lt__(s, o):
        h.clear()
        return s.v < o.v
    def __eq__(s, o):
        h.clear()
        return s.v == o.v
"""

# (name, setup, source, config, expected): `expected` is the stdout of a run that succeeds, or
# the start of the error's text for one that fails.
CASES = [
    # Each generator is held only by a value its own frame holds: dropping the interpreter
    # unwinds the frames, and the last of those references with them.
    ("cycles through unstarted generators when the interpreter is dropped", "",
     "class Box: pass\ndef f(b):\n    yield b\nfor i in range(100):\n    b = Box(); b.g = f(b)\n"
     "print('ok')", {}, "ok\n"),
    ("lambda nesting", "", "x = " + "lambda:" * 30000 + "1\nprint(callable(x))", {},
     "True\n"),
    ("free name at every level of lambda nesting", "",
     "y = 1\nx = " + "lambda:y if y else " * 25000 + "1\nprint(callable(x))", {}, "True\n"),
    ("lambda nesting under a small memory limit", "", "x = " + "lambda:" * 30000 + "1",
     {"max_memory_bytes": 1_000_000}, "LimitExceeded: "),
    # Nesting that recurses through call arguments and subscripts, never through a bracket
    # of its own, under the bracket scan's limit: the parser grows its stack there too.
    ("generator expressions nested in calls", "",
     "if 0:\n    x = " + "f(y for y in " * 4500 + "1" + ")" * 4500 + "\nprint(1)",
     {"max_recursion_depth": 5000}, "1\n"),
    ("starred subscripts nested", "",
     "if 0:\n    x = " + "a[*" * 4500 + "1" + "]" * 4500 + "\nprint(1)",
     {"max_recursion_depth": 5000}, "1\n"),
    # A user repr nested 62,612 deep: each level's text is copied up the chain of returns, a
    # quadratic walk that meets the time limit on the way back.
    ("user reprs nested deep", "",
     "class V:\n    def __init__(s, v):\n        s.v = v\n    def __repr__(s):\n"
     "        return f'V({s.v!r})'\nx = 0\nfor _ in range(62612):\n    x = V(x)\ns = repr(x)",
     {"max_recursion_depth": 75_000, "max_execution_time": 0.5}, "LimitExceeded: "),
    # One long line of 90,000 open brackets: each is placed by its byte, its column counted
    # only for a message, so the line is read in linear time.
    ("a long line of nested lists", "", "x = " + "[1, " * 90000 + "1" + "]" * 90000,
     {"max_recursion_depth": 200_000, "max_execution_time": 2, "max_memory_bytes": 64 * 2**20},
     "LimitExceeded: "),
    # A function body's operand nested 29,000 deep compiles and runs at the first call.
    ("calls nested in a function body", "",
     "def f(a):\n    return " + "abs(" * 29000 + "a" + ")" * 29000 + "\nprint(f(1))",
     {"max_recursion_depth": 30000}, "1\n"),
    ("f-string of 100,000 fields", "", "x = f'" + "{1}" * 100000 + "'\nprint(len(x))", {},
     "100000\n"),
    # Each write and read of a StringIO goes on from where the last ended: building a long
    # non-ASCII text a piece at a time and reading it back by lines costs its length.
    ("StringIO of 300,000 writes and reads", "",
     "import io\ns = io.StringIO()\nfor k in range(300000):\n    s.write('caf\\xe9 ')\n"
     "s.seek(0)\nprint(sum(1 for _ in map(s.read, [5] * 300000) if _), s.tell())",
     {"max_execution_time": 5}, "300000 1500000\n"),
    # An int made from a Decimal that max_int_bits cannot hold is refused before its power of
    # ten is made.
    *[(f"{call} of a Decimal of 10**100,000,000", "",
       f"import decimal\nx = decimal.Decimal('1e100000000').{call}()",
       {"max_memory_bytes": 32 * 2**20}, "OverflowError: int exceeds max_int_bits limit")
      for call in ["__int__", "__floor__", "as_integer_ratio"]],
    # The names a wrapper shows are those of what it wraps, found down the chain in a loop.
    ("names through 30,000 lru_cache wrappers and staticmethods", "",
     "import functools\nx = abs\nfor i in range(30000):\n"
     "    x = functools.lru_cache(x) if i % 2 else staticmethod(x)\n"
     "x = classmethod(x)\nprint(x.__name__, x.__qualname__, x.__func__.__module__)", {},
     "abs abs builtins\n"),
    # Classes dropped as fast as they are made, each a cycle of many objects: near the limit
    # the collector runs once a quarter of the limit was charged since it last ran, so their
    # memory comes back instead of ending the run.
    *[(f"20,000 {what} classes of distinct names made and dropped", "",
       f"{made}\nfor n in range(20000):\n    P = {call}\nprint(P.__name__)",
       {"max_memory_bytes": 16 * 2**20}, "P19999\n")
      for what, made, call in [
          ("named tuple", "import collections", "collections.namedtuple(f'P{n}', 'x y')"),
          ("typing.NamedTuple", "import typing", "typing.NamedTuple(f'P{n}', [('x', int)])"),
          ("dataclass", "import dataclasses", "dataclasses.make_dataclass(f'P{n}', ['a'])"),
          ("self-referring", "", "type(f'P{n}', (), {})\n    P.me = P")]],
    # A digest keeps a running hash: input streamed far past the memory limit costs no memory.
    ("digest of 300 MB streamed in pieces", "",
     "import hashlib\nh = hashlib.sha256()\np = b'z' * 2**20\nfor _ in range(300):\n"
     "    h.update(p)\nprint(h.hexdigest()[:16])", {"max_memory_bytes": 16 * 2**20},
     "75f46956c53278df\n"),
    # Pending calls are charged what they hold; the host exits cleanly with thousands queued.
    ("a million pending parallel calls", BUSY_TOOL, "xs = [busy() for _ in range(10**6)]",
     {"max_memory_bytes": 16 * 2**20}, "LimitExceeded: memory usage"),
    # A long pattern's compile, which reads no clock inside, is refused when it would not fit.
    ("re.compile of 1,000,000 repeated alternations", "",
     "import re\nx = re.compile('(?:a|b|c)+' * 10**6)", {"max_execution_time": 2},
     "LimitExceeded: execution time exceeded 2s"),
    ("re.search of 3,000,000 alternatives", "", "import re\nx = re.search('a|' * 3 * 10**6, 'b')",
     {"max_execution_time": 2}, "LimitExceeded: execution time exceeded 2s"),
    ("re.compile of 1,000,000 repeated alternations on a clock alone", "",
     "import re\nx = re.compile('(?:a|b|c)+' * 10**6)",
     {"max_operations": 10**12, "max_execution_time": 1}, "LimitExceeded: execution time exceeded 1s"),
    # Host variables are held against the memory limit as they are read: a dict of millions is
    # refused before it is copied, and names or values too large for the limit stop its reading.
    *[(f"host variables of {what}", f"TOOLS, VARIABLES = None, {{{items} for i in range({n})}}",
       "print(len(globals()))", {"max_memory_bytes": 16 * 2**20}, "LimitExceeded: memory usage")
      for what, items, n in [("3,000,000 names", "f'v{i}': i", "3 * 10**6"),
                             ("100,000 long names", "f'v{i}' * 100: i", "10**5"),
                             ("150,000 long texts", "f'v{i}': 'x' * 200", "150000")]],
    # A name probed for and missed is not kept: distinct names cannot fill the interpreter.
    ("probes of 40,000 distinct 1 KB attribute names", "",
     "class A:\n    pass\na = A()\nfor i in range(40000):\n    n = 'x' * 1000 + str(i)\n"
     "    getattr(a, n, None)\n    hasattr(a, n)\nprint(len(vars(a)))",
     {"max_memory_bytes": 16 * 2**20}, "0\n"),
    # A name stored as an attribute is given back once no instance holds it, by a delete, a
    # dropped instance or a collected cycle.
    ("stores of 300 distinct 1 MB attribute names let go again", "",
     "class A:\n    pass\na = A()\nfor i in range(100):\n    n = 'x' * 10**6 + str(i)\n"
     "    setattr(a, n, 1)\n    delattr(a, n)\n    o = A()\n    setattr(o, n + 'o', 1)\n"
     "    c = A()\n    setattr(c, n + 'c', c)\n    o = c = None\nprint(len(vars(a)))",
     {"max_memory_bytes": 16 * 2**20}, "0\n"),
    # A class's making finds its members' aliases and its inherited abstract methods by hash,
    # and stops at the limits however long its namespace.
    ("an enum of 100,000 members from a dict", "",
     "import enum\nE = enum.Enum('E', {f'a{i}': i for i in range(10**5)})\nprint(len(E))",
     {"max_execution_time": SLOWDOWN}, "100000\n"),
    ("an enum of 100,000 members with aliases", "",
     "import enum\nE = enum.Enum('E', {f'a{i}': i % 10 for i in range(10**5)})\n"
     "print(len(E), E['a99999'] is E.a9)", {"max_execution_time": SLOWDOWN}, "10 True\n"),
    ("an enum of 100,000 generated values", "",
     "import enum\nE = enum.Enum('E', [f'a{i}' for i in range(10**5)])",
     {"max_execution_time": 1}, "LimitExceeded: execution time exceeded 1s"),
    ("a subclass of an abstract class of 100,000 methods", "",
     "import abc\ndef f(self):\n    pass\n"
     "A = abc.ABCMeta('A', (abc.ABC,), {f'm{i}': abc.abstractmethod(f) for i in range(10**5)})\n"
     "class B(A):\n    pass\nprint(len(B.__abstractmethods__))",
     {"max_execution_time": SLOWDOWN}, "100000\n"),
    # Each keyword of a call is checked against the others and matched to its parameter.
    ("recursion passing 100,000 keywords", "",
     "def f(n, **k):\n    return f(n - 1, **k) if n else len(k)\n"
     "print(f(3, **{f'k{i}': i for i in range(10**5)}))", {}, "100000\n"),
    ("call of 20,000 keywords naming 20,000 parameters", "",
     "def f(" + ", ".join(f"a{i}=0" for i in range(20000)) + "):\n    return a5 + a19999\n"
     "d = {f'a{i}': i for i in range(20000)}\nprint(sum(f(**d) for _ in range(20)))", {},
     "400080\n"),
    # The parser finds a repeated parameter or keyword name in time linear in the names: a
    # quadratic search takes seconds here.
    ("definition of 45,000 parameters", "",
     "def f(" + ", ".join(f"a{i}=0" for i in range(45000)) + "):\n    return a44999\nprint(f())",
     {"max_execution_time": SLOWDOWN}, "0\n"),
    ("definition of 45,000 parameters repeating the last", "",
     "def f(" + ", ".join(f"a{i}" for i in range(45000)) + ", a44998):\n    pass",
     {"max_execution_time": SLOWDOWN},
     "SyntaxError: duplicate argument 'a44998' in function definition"),
    ("call of 45,000 keywords", "",
     "def f(**k):\n    return len(k)\nprint(f(" + ", ".join(f"a{i}=0" for i in range(45000)) + "))",
     {"max_execution_time": SLOWDOWN}, "45000\n"),
    ("nested list display", "", "x = " + "[" * 20000 + "]" * 20000 + "\nprint(len(x))", DEEP,
     "1\n"),
    ("nested tuple display", "", "x = " + "(" * 20000 + ")" * 20000 + "\nprint(x)", DEEP,
     "()\n"),
    ("nested set display", "", "x = " + "{" * 20000 + "1" + "}" * 20000, DEEP,
     "TypeError: unhashable type: 'set'"),
    ("nested dict display", "", "x = " + "{1: " * 20000 + "1" + "}" * 20000 + "\nprint(len(x))",
     DEEP, "1\n"),
    ("nested calls", "", "x = " + "abs(" * 20000 + "-1" + ")" * 20000 + "\nprint(x)", DEEP,
     "1\n"),
    ("nested subscripts", "", "x = " + "[0][" * 20000 + "0" + "]" * 20000 + "\nprint(x)", DEEP,
     "0\n"),
    ("deepcopy of 200000-deep nesting", "",
     "import copy\nx = []\nfor _ in range(200000):\n    x = [x]\ny = copy.deepcopy(x)", {},
     "RecursionError: maximum recursion depth exceeded while calling a Python object"),
    ("json.dumps of 200000-deep nesting", "",
     "import json\nx = {}\nfor _ in range(200000):\n    x = {'a': [x]}\ny = json.dumps(x)", {},
     "RecursionError: maximum recursion depth exceeded while encoding a JSON object"),
    ("json.loads of 200000-deep nesting", "",
     "import json\nx = json.loads('[' * 200000 + ']' * 200000)", {},
     "RecursionError: maximum recursion depth exceeded while decoding a JSON array"),
    ("empty list repeated", "", "print([] * 2**62, [] * (2**63 - 1))",
     {"max_execution_time": 2}, "[] []\n"),
    ("empty tuple repeated", "", "x = ()\nx *= 2**62\nprint(x, () * 2**62)",
     {"max_execution_time": 2}, "() ()\n"),
    ("modular power of 10**6-bit operands", "", POW_OPERANDS + "x = pow(a, a, a + 2)",
     {**HUGE_INTS, "max_execution_time": 1}, "LimitExceeded: execution time exceeded 1s"),
    ("modular power under the default limits", "", POW_OPERANDS + "x = pow(a, a, a + 2)", {},
     "LimitExceeded: exceeded maximum of 10000000 operations"),
    # Decimal text stops at CPython's digit limit before any digit is written.
    ("str of a 5*10**8-bit int", "", "a = 1 << 5 * 10**8\nx = str(a)",
     {**HUGE_INTS, "max_execution_time": 2}, "ValueError: Exceeds the limit (4300 digits)"),
    ("repr of a 5*10**8-bit int under the memory limit", "", "a = 1 << 5 * 10**8\nprint(a)",
     {**HUGE_INTS, "max_memory_bytes": 200_000_000}, "ValueError: Exceeds the limit (4300 digits)"),
    ("hex and bin of a 10**8-bit int under the memory limit", "",
     "a = (1 << 10**8) - 1\nx = len(hex(a))\ny = bin(a)", {**HUGE_INTS, "max_memory_bytes": 150_000_000},
     "LimitExceeded: memory usage"),
    ("25 big multiplications", "", "a = 1 << 10**8\nfor i in range(25):\n    b = a * a",
     {**HUGE_INTS, "max_execution_time": 1}, "LimitExceeded: execution time exceeded 1s"),
    ("deep recursion under a small memory limit", "",
     "def f(n):\n    return f(n - 1) + 1 if n else 0\nprint(f(300000))",
     {"max_recursion_depth": 400_000, "max_memory_bytes": 10_000_000,
      "max_operations": 10**8}, "LimitExceeded: memory usage ("),
    ("deep recursion under the default memory limit", "",
     "def f(n):\n    return f(n - 1) + 1 if n else 0\nprint(f(5000))",
     {"max_recursion_depth": 10_000}, "5000\n"),
    ("parallel tools still running when the host exits", BUSY_TOOL,
     "xs = [busy() for _ in range(8)]\nprint('started')", {}, "started\n"),
    # A slice too large for the memory limit is refused before its items are gathered.
    *[(f"{what} slice past the memory limit", "", f"{setup}\ny = s{key}",
       {"max_memory_bytes": 10_000_000}, "LimitExceeded: memory usage")
      for what, setup, key in [("reversed tuple", "s = (0,) * 70_000", "[::-1]"),
                               ("strided tuple", "s = (0,) * 100_000", "[::2]"),
                               ("reversed list", "s = [0] * 70_000", "[::-1]"),
                               ("reversed ASCII str", "s = 'a' * 6_000_000", "[::-1]"),
                               ("reversed bytes", "s = b'a' * 6_000_000", "[::-1]")]],
    # except* walks every member of the group it splits, and of what leaves it: each member is
    # an operation, and what leaves is found in time linear in the members.
    *[(f"except* over a group of a million members {under}", "", MILLION_GROUP + RAISE_AGAIN,
       {"max_memory_bytes": 2 * 10**9, **config}, expected)
      for under, config, expected in [
          ("under the time limit", LONG_RUN, "LimitExceeded: execution time exceeded 1s"),
          ("under the operation limit", {"max_operations": NATIVE_OPERATIONS},
           f"LimitExceeded: exceeded maximum of {NATIVE_OPERATIONS} operations")]],
    ("input int past max_int_bits", "TOOLS, VARIABLES = None, {'x': 2**200}", "print(x)",
     {"max_int_bits": 100}, "host OverflowError: int exceeds max_int_bits limit (100 bits)"),
    ("tool int past max_int_bits", "TOOLS, VARIABLES = {'t': lambda: -2**200}, None",
     "print(t())", {"max_int_bits": 100},
     "ToolError in 't': OverflowError: int exceeds max_int_bits limit (100 bits)"),
    ("struct Pascal string of no bytes at the end of the buffer", "",
     "import struct\nx = struct.unpack('0p', b'')", {},
     "SystemError: Negative size passed to PyBytes_FromStringAndSize"),
    # The first base's type (str) is the metaclass: it is called at once, and refuses.
    ("class of 100,000 one-char bases", "", "class C(*'ab' * 50000):\n    pass", {},
     "TypeError: str() argument 'encoding' must be str, not tuple"),
    # Functions first called tens of thousands of levels deep (the exit stacks' own), when no
    # more stack fits the memory limit: their compile fails as the call would, without
    # unwinding the whole recursion.
    *[(f"exit stacks {how}, closed under the memory limit", "",
       f"import contextlib\nx = contextlib.ExitStack()\nfor _ in range(47000):\n"
       f"    s = contextlib.ExitStack()\n    s.{how}\n    x = s\nx.close()",
       {"max_recursion_depth": 1_000_000, "max_memory_bytes": 134_217_728},
       "LimitExceeded: memory usage")
      for how in ["push(x)", "callback(x.close)", "enter_context(x)"]],
    # A key whose __index__ empties the container, or assigned items whose iteration does:
    # the container is read at the length it has then, as CPython adjusts a slice.
    *[(f"{name} emptied by its own key", "",
       "import array\n"
       f"x = {made}\n"
       "class K:\n    def __init__(self, n):\n        self.n = n\n"
       "    def __index__(self):\n        del x[:]\n        return self.n\n"
       "def items():\n    del x[:]\n    yield from x[:0] * 4\n"
       "for step in [lambda: x[10:K(90)], lambda: x[K(5):K(50):2], lambda: x[K(50)],\n"
       "             lambda: x.__setitem__(K(50), x[:1][0] if x else 0),\n"
       "             lambda: x.__delitem__(slice(K(1), K(90), 3)), lambda: x.__delitem__(K(50))]:\n"
       f"    x.extend({made})\n"
       "    try:\n        step()\n    except IndexError:\n        pass\n"
       f"x.extend({made})\n"
       f"x[::2] = {extended}\n"
       "print(len(x))",
       {}, expected)
      for name, made, extended, expected in [
          ("a list", "list(range(100))", "[0] * 50", "100\n"),
          ("a bytearray", "bytearray(100)", "bytes(50)", "100\n"),
          ("an array", "array.array('i', range(100))", "array.array('i', range(50))", "100\n")]],
    *[(f"{name} emptied by the items assigned to its slice", "",
       f"x = {made}\n"
       "def items(n):\n    del x[:]\n    yield from range(n)\n"
       "x[10:90] = items(3)\n"
       f"x.extend({made})\n"
       "try:\n    x[::2] = items(50)\nexcept ValueError as e:\n    print(e)\nprint(len(x))",
       {}, expected)
      for name, made, expected in [
          ("a list", "list(range(100))",
           "attempt to assign sequence of size 50 to extended slice of size 52\n0\n"),
          ("a bytearray", "bytearray(100)",
           "attempt to assign bytes of size 50 to extended slice of size 0\n0\n")]],
    ("a memoryview released by its own key", "",
     "b = bytearray(100)\nm = memoryview(b)\n"
     "class K:\n    def __index__(self):\n        m.release()\n        b.clear()\n        return 50\n"
     "try:\n    m[K()] = 1\nexcept ValueError as e:\n    print(e)\n"
     "m = memoryview(b.extend(bytes(100)) or b)\n"
     "try:\n    print(m[K()])\nexcept ValueError as e:\n    print(e)\n",
     {}, "operation forbidden on released memoryview object\n" * 2),
    ("a memoryview of an array released by its own key", "",
     "import array\na = array.array('b', bytes(100))\nm = memoryview(a)\n"
     "class K:\n    def __index__(self):\n        m.release()\n        del a[:]\n        return 50\n"
     "try:\n    m[K()] = 1\nexcept ValueError as e:\n    print(e)\nprint(len(a))\n",
     {}, "operation forbidden on released memoryview object\n0\n"),
    *[(f"struct.pack_into {name} that a packed value's __index__ shrinks", "",
       f"import array, struct\nb = {made}\n"
       "class K:\n    def __init__(self, view):\n        self.view = view\n"
       "    def __index__(self):\n        if self.view:\n            self.view.release()\n"
       "        del b[:]\n        return 1\n"
       "try:\n    struct.pack_into('<i', b, 96, K(None))\nexcept BufferError as e:\n    print(e)\n"
       "print(b[96:])\nv = memoryview(b)\n"
       "try:\n    struct.pack_into('<i', v, 96, K(v))\n"
       "except (BufferError, TypeError) as e:\n    print(type(e).__name__)\n",
       {}, expected)
      for name, made, expected in [
          ("into a bytearray", "bytearray(100)",
           "Existing exports of data: object cannot be re-sized\n"
           "bytearray(b'\\x00\\x00\\x00\\x00')\nTypeError\n"),
          ("into an array", "array.array('b', bytes(100))",
           "cannot resize an array that is exporting buffers\n"
           "array('b', [0, 0, 0, 0])\nTypeError\n")]],
    # A ChainMap reads a user mapping through its methods, whose work counts against the
    # limits: keys that never end, and a map that looks its own chain up again.
    *[(f"ChainMap {use} over a user mapping whose keys never end", "",
       "import collections, collections.abc, itertools\n"
       "class Endless(collections.abc.Mapping):\n"
       "    __getitem__ = lambda self, k: k\n"
       "    __iter__ = lambda self: itertools.count()\n"
       "    __len__ = lambda self: 1\n"
       f"c = collections.ChainMap({{}}, Endless())\nx = {use}",
       {"max_operations": 100_000}, "LimitExceeded: exceeded maximum of 100000 operations")
      for use in ("len(c)", "list(c.items())", "c == {}")],
    *[(f"ChainMap {use} through a user mapping holding the chain", "",
       "import collections, collections.abc\n"
       "class Back(collections.abc.Mapping):\n"
       "    __getitem__ = lambda self, k: c[k]\n"
       "    __iter__ = lambda self: iter(c)\n"
       "    __len__ = lambda self: len(c)\n"
       f"c = collections.ChainMap({{}})\nc.maps.append(Back())\nx = {use}",
       {}, "RecursionError: maximum recursion depth exceeded")
      for use in ("c['q']", "list(c)", "'q' in c", "list(c.items())")],
    # Native routines whose comparisons empty the container they work on: each reads the
    # container again after every callback and fails as CPython's does.
    *[(f"a comparison that empties the heap under {call}", "",
       CLEARING_ITEMS + f"h = [A(i) for i in range({n})]\n"
       f"try:\n    {call}\nexcept (IndexError, RuntimeError) as e:\n    print(e)", {}, out)
      for n, call, out in [
          (30, "heapq.heappushpop(h, A(5))", "index out of range\n"),
          (10, "heapq.heappushpop(h, A(5))", "index out of range\n"),
          (30, "heapq.heapify(h)", "list changed size during iteration\n"),
          (30, "heapq.heappush(h, A(-1))", "list changed size during iteration\n"),
          (30, "print(h == [A(i) for i in range(30)])", "False\n"),
          (30, "print(A(5) in h, h.count(A(5)), len(h))", "False 0 0\n"),
          (30, "h = collections.deque(h); h.count(A(3))", "deque mutated during iteration\n"),
          (30, "h = collections.deque(h); h.remove(A(3))", "deque mutated during iteration\n"),
          (30, "h = collections.deque(h); print(h == collections.deque(map(A, range(30))))",
           "deque mutated during iteration\n"),
      ]],
    # Self-holding and deep structures under a raised recursion limit: every native walk over
    # them goes through the depth guard on growable stack.
    *[(f"a ChainMap holding itself under {use} at a raised limit", "",
       f"import collections\ncm = collections.ChainMap({{}})\ncm.maps.append(cm)\n{use}",
       DEEP, "RecursionError: maximum recursion depth exceeded")
      for use in ("cm['x']", "'x' in cm", "cm.get('x')", "cm == {}")],
    *[(f"a match pattern nested 20,000 deep: {opened}...{closed}", "",
       f"match 1:\n    case {opened * 20000}1{closed * 20000}:\n        print(1)", DEEP, "1\n")
      for opened, closed in [("int(", ")"), ("(", " as y)"), ("(", " | 2)"), ("(1 | ", ")")]],
    ("a subject nested 20,000 deep matched by a pattern as deep", "",
     "x = " + "[" * 20000 + "]" * 20000 + "\nmatch x:\n    case " + "[" * 20000 + "]" * 20000
     + ":\n        print(1)", DEEP, "1\n"),
]


PROGRAM = """
import json, time, quorvane
{setup}
interp = quorvane.Interpreter(config=quorvane.Config(**{config!r}), tools=TOOLS)
start = time.monotonic()
try:
    r = interp.execute({source!r}, VARIABLES)
    outcome = r.stdout if r.error is None else str(r.error)
except Exception as e:
    outcome = f"host {{type(e).__name__}}: {{e}}"
elapsed = time.monotonic() - start
again = interp.execute("print(6 * 7)")
print(json.dumps([outcome, elapsed, again.stdout]))
"""


@pytest.mark.parametrize("name, setup, source, config, expected", CASES,
                         ids=[c[0] for c in CASES])
def test_adversarial_input_ends_cleanly(name, setup, source, config, expected):
    setup = setup or "TOOLS, VARIABLES = None, None"
    if SANITIZED and "max_memory_bytes" not in config:
        config = {**config, "max_memory_bytes": 2**32}
    proc = run_host_program(PROGRAM.format(setup=setup, source=source, config=config))
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcome, elapsed, again = json.loads(proc.stdout.splitlines()[-1])
    assert outcome.startswith(expected), outcome
    # No case may run much past its time limit (at most 2 s) or, without one, take long.
    assert elapsed < 4 * SLOWDOWN
    assert again == "42\n"


# Chains of 30,000 builtin wrappers, each wrapping the one before: every call or step through a
# wrapper is a call level on growable stack, so the chain ends in RecursionError at the default
# limit and gives CPython's result under a raised one. Native loops whose length the script
# picks (colliding hashes, many bases, many named groups) meet the time limit.
# (name, setup, step, use, result under the raised limit)
CHAINS = [
    ("map", "x = [1]", "x = map(abs, x)", "print(list(x))", "[1]\n"),
    ("filter", "x = [1]", "x = filter(None, x)", "print(list(x))", "[1]\n"),
    ("zip", "x = [1]", "x = zip(x)", "print(len(list(x)))", "1\n"),
    ("enumerate", "x = [1]", "x = enumerate(x)", "print(len(list(x)))", "1\n"),
    ("cycle", "import itertools\nx = [1]", "x = itertools.cycle(x)", "print(next(x))", "1\n"),
    ("chain", "import itertools\nx = [1]", "x = itertools.chain(x)", "print(next(x))", "1\n"),
    ("islice", "import itertools\nx = [1]", "x = itertools.islice(x, 5)", "print(list(x))",
     "[1]\n"),
    ("groupby", "import itertools\nx = [1]", "x = itertools.groupby(x)", "print(len(next(x)))",
     "2\n"),
    ("pairwise", "import itertools\nx = [1, 2]", "x = itertools.pairwise(x)", "print(next(x, 0))",
     "0\n"),
    ("callable iterator", "x = lambda: 0", "x = iter(x, 1).__next__", "print(x())", "0\n"),
    ("staticmethod", "x = abs", "x = staticmethod(x)", "print(x(-1))", "1\n"),
    ("staticmethod repr", "x = abs", "x = staticmethod(x)", "print(repr(x)[:15])",
     "<staticmethod(<\n"),
    ("classmethod __get__", "x = lambda c: 7", "x = classmethod(x)",
     "print(x.__get__(None, int)())", "7\n"),
    ("classmethod read on its class", "x = lambda c: 7", "x = classmethod(x)",
     "K = type('K', (), {'m': x})\nprint(K.m())", "7\n"),
    ("singledispatch", "import functools\nx = abs", "x = functools.singledispatch(x)",
     "print(x(-1))", "1\n"),
    ("lru_cache", "import functools\nx = abs", "x = functools.lru_cache(x)", "print(x(-1))",
     "1\n"),
    ("wrapped partial", "import functools\nx = abs",
     "x = functools.wraps(x)(functools.partial(x))", "print(x(-1))", "1\n"),
    ("wrapped partial with a keyword", "import functools\ndef x(a, k=0):\n    return a + k",
     "x = functools.wraps(x)(functools.partial(x, k=1))", "print(x(1))", "2\n"),
    ("cached_property __get__", "import functools\nclass C: pass\nx = lambda s: 1",
     "x = functools.cached_property(x.__get__); x.__set_name__(C, 'p')",
     "C.p = x\nprint(callable(C().p))", "True\n"),
    ("__call__ of a staticmethod", "x = abs",
     "x = type('W', (), {'__call__': staticmethod(x)})()", "print(x(-1))", "1\n"),
    ("min key", "import functools\nx = len\nL = []\nL.append(L)",
     "x = functools.partial(min, key=x)", "print(x(L) is L)", "True\n"),
]
DEFAULT_DEPTH = "RecursionError: maximum recursion depth exceeded"
CHAIN_CASES = [
    case
    for name, setup, step, use, result in CHAINS
    for case in (
        (f"{name} chain", setup, step, use, {}, DEFAULT_DEPTH),
        (f"{name} chain under a raised limit", setup, step, use,
         {"max_recursion_depth": 1_000_000}, result),
    )
] + [
    ("caught in the sandbox", "x = [1]", "x = map(abs, x)",
     "try:\n    list(x)\nexcept RecursionError as e:\n    print(e)", {},
     "maximum recursion depth exceeded while calling a Python object\n"),
]
COLLIDING = "M = 2**61 - 1\nxs = [i * M for i in range(20000)]\n"
NATIVE_LOOPS = [
    ("set of colliding ints", COLLIDING + "s = set(xs)"),
    ("dict of colliding ints", COLLIDING + "d = dict.fromkeys(xs)"),
    ("frozenset of colliding ints", COLLIDING + "s = frozenset(xs)"),
    ("membership among colliding ints",
     COLLIDING + "s = set(xs[:3000])\nn = sum((-v) in s for v in xs)"),
    ("MRO of 3000 bases", "class A: pass\nC = type('C', tuple(type(f'B{i}', (A,), {}) "
     "for i in range(3000)), {})"),
    # Native sequences of 10**8 items made in a few operations, consumed by builtins that keep
    # few of them: each item stepped is an operation.
    *[(f"{call} of {pairs} of a long bytes",
       f"import collections\ns = b'ab' * 5 * 10**7\nx = {call}({pairs})")
      for call, pairs in [("set", "s"), ("frozenset", "s"), ("dict.fromkeys", "s"),
                          ("collections.Counter", "s")]],
    ("class of 50,000 distinct bases",
     "class C(*[type(f'B{i}', (), {}) for i in range(50000)]):\n    pass"),
]


@pytest.mark.parametrize("name, setup, step, use, config, expected", CHAIN_CASES,
                         ids=[c[0] for c in CHAIN_CASES])
def test_wrapper_chain_ends_cleanly(name, setup, step, use, config, expected):
    source = f"{setup}\nfor _ in range(30000):\n    {step}\n{use}"
    if SANITIZED:
        config = {**config, "max_memory_bytes": 2**32}
    proc = run_host_program(PROGRAM.format(setup="TOOLS, VARIABLES = None, None",
                                           source=source, config=config))
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcome, elapsed, again = json.loads(proc.stdout.splitlines()[-1])
    assert outcome.startswith(expected), outcome
    assert elapsed < 4 * SLOWDOWN
    assert again == "42\n"


@pytest.mark.parametrize("name, source", NATIVE_LOOPS, ids=[c[0] for c in NATIVE_LOOPS])
def test_native_loop_meets_the_limits(name, source):
    for config, expected in (
            (LONG_RUN, "LimitExceeded: execution time exceeded 1s"),
            ({"max_operations": NATIVE_OPERATIONS},
             f"LimitExceeded: exceeded maximum of {NATIVE_OPERATIONS} operations")):
        proc = run_host_program(PROGRAM.format(setup="TOOLS, VARIABLES = None, None",
                                               source=source, config=config))
        assert proc.returncode == 0, proc.stderr[-2000:]
        outcome, elapsed, again = json.loads(proc.stdout.splitlines()[-1])
        assert outcome.startswith(expected), outcome
        assert elapsed < 3 * SLOWDOWN
        assert again == "42\n"


# One statement over a long text, timed alone under a short time limit: the native loop stops
# at the limit instead of finishing the text.
LONG_TEXT_PROGRAM = """
import json, time, quorvane
# Making the long texts takes tens of milliseconds: a loaded machine may push the set-up past the
# limit, and then it is made again in a new interpreter with twice the limit. Each line of it is
# a run of its own.
limit = {limit}
for _ in range(6):
    interp = quorvane.Interpreter(config=quorvane.Config(
        max_execution_time=limit, max_memory_bytes=2 * 10**9, max_operations=10**12))
    if all(interp.execute(line).error is None for line in {setup!r}.splitlines()):
        break
    limit *= 2
else:
    raise AssertionError("the set-up does not fit the time limit")
# The work done past the limit is what a missing check point shows: the process's CPU time,
# which a machine that stalls the process (a shared or virtual one) does not lengthen.
start = time.process_time()
r = interp.execute({source!r})
elapsed = time.process_time() - start
outcome = "completed" if r.error is None else str(r.error)
print(json.dumps([outcome, elapsed, interp.execute("print(6 * 7)").stdout, limit]))
"""


def assert_stopped_in_time(proc):
    """The statement of LONG_TEXT_PROGRAM ran no longer than its limit and a margin, however it
    ended: a machine fast enough finishes it within the limit, a slower one meets the limit at
    a check point."""
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcome, elapsed, again, limit = json.loads(proc.stdout.splitlines()[-1])
    assert outcome == "completed" or outcome.startswith(
        "LimitExceeded: execution time exceeded"), outcome
    assert elapsed < limit + 0.1 * SLOWDOWN, elapsed
    assert again == "42\n"
LATIN1_TEXT = "x = '\\xe9' * (5 * 10**7)"
ASCII_TEXT = "x = 'a' * 10**8"
LONG_BYTES = "b = b'\\xe9' * 10**8"
LONG_BYTEARRAY = "b = b'\\xe9' * 10**8\na = bytearray(b)\ndel b"
LONG_DIGITS = "import decimal, fractions\nx = '1' * 10**8"
NUMBER_CALLS = ["int(x)", "int(x, 16)", "int(x.encode())", "float(x)", "float(x.encode())",
                "complex(x)", "fractions.Fraction(x)", "decimal.Decimal(x)", "float.fromhex(x)"]


def number_calls(call, times):
    """A loop of `times` calls of `call` that lets their ValueError and OverflowError pass."""
    return (f"for _ in range({times}):\n    try:\n        {call}\n"
            "    except (ValueError, OverflowError):\n        pass")


LONG_TEXT_STATEMENTS = [
    *[(statement, LATIN1_TEXT, statement)
      for statement in ["repr(x)", "x.upper()", "x.lower()", "x.casefold()", "x.title()",
                        "x.swapcase()", "x.capitalize()", " and ".join(["x.isalpha()"] * 4),
                        "x.isprintable()",
                        "x.islower()", " + ".join(["x.count('\\xe9')"] * 8),
                        "x.replace('\\xe9', 'ab')",
                        " + ".join(f"hash(x[{k}:])" for k in range(1, 9)), "x[::-1]",
                        "[x[::2] for _ in range(3)]",
                        # Far from both ends and from the place the last index landed.
                        " + ".join(f"x[{(15 + 20 * (k % 2)) * 10**6}]" for k in range(30)),
                        " + ".join(["x.rfind('a')"] * 90), " or ".join(["'\\xe9a' in x"] * 12),
                        " + ".join(["x.find('\\xe9a')"] * 12), "[x.strip('\\xe9') for _ in range(3)]",
                        "x.lstrip('\\xe9')", "x.rstrip('\\xe9')", "x.translate({233: 98})",
                        "x.expandtabs()", " + ".join(["x.encode('latin-1')"] * 4),
                        "x.encode('utf-16')",
                        "[x.encode('ascii', 'ignore') for _ in range(3)]",
                        "[x.encode('ascii', 'replace') for _ in range(3)]",
                        "x.encode('ascii', 'backslashreplace')", "import json; json.dumps(x)",
                        "import json; json.dumps(x, ensure_ascii=False)",
                        "import re; [re.escape(x[:10**7]) for _ in range(40)]"]],
    *[(f"ASCII {statement}", ASCII_TEXT, statement)
      for statement in ["repr(x)", "x.title()",
                        " and ".join(["x.isalnum()"] * 4 + ["x.isdigit()"]),
                        "import json; json.loads('\"' + x + '\"')",
                        "import json; json.loads('\"\\\\n' + x + '\"')"]],
    *[(statement, LATIN1_TEXT, statement)
      for statement in ["x.split()", "x.rsplit()", "x.split(None, 3)", "x.splitlines()"]],
    *[(f"ASCII {statement}", ASCII_TEXT, statement)
      for statement in ["x.splitlines()", " and ".join(["x.split()"] * 4)]],
    *[(f"bytes {statement}", LONG_BYTES, statement)
      for statement in ["[b[1:] + b[::-1] for _ in range(3)]", "[b[::2] + b[1::2] for _ in range(3)]", "b.hex(':')", "repr(b)",
                        " + ".join(["b.count(b'\\xe9')"] * 8), "b.strip(b'\\xe9')",
                        "[b.translate(None, b'a') for _ in range(3)]", "b.upper() + b.title()",
                        "b.split() + b.rsplit() + b.split()",
                        " + ".join(["b.splitlines()"] * 3), "b.expandtabs()", " or ".join(["b.istitle()"] * 3),
                        "b.decode('utf-8', 'ignore')", "bytes.fromhex(b.hex())",
                        "import base64; base64.b64decode(base64.b64encode(b))",
                        "import base64; base64.b16decode(base64.b16encode(b))",
                        "import base64; base64.b32encode(b)",
                        "import base64; base64.b85decode(base64.b85encode(b))",
                        "import base64; base64.a85encode(b)",
                        "import re; [re.escape(b[:10**7]) for _ in range(40)]",
                        "import struct; struct.unpack(f'{10**7}d', b[:8 * 10**7])",
                        "import struct; struct.pack(f'{10**7}B', *b[:10**7])",
                        "[memoryview(b)[::2] == memoryview(b)[1::2] for _ in range(4)]"]],
    # Copies of long texts into a result (joins, formats, paddings) meet check points as they
    # go; each is repeated, as one copy may fit the limit.
    *[(statement, LATIN1_TEXT, statement)
      for statement in ["[len('%s' % x) for _ in range(8)]", "[len(('%d' + x) % 5) for _ in range(6)]",
                        "[len(f'{x}{x}') for _ in range(4)]", "[len(''.join([x, x])) for _ in range(6)]",
                        "[len(x.center(2 * 10**8)) for _ in range(4)]",
                        "[len(x.zfill(2 * 10**8)) for _ in range(4)]",
                        "[len('a'.rjust(2 * 10**8)) for _ in range(6)]",
                        "import textwrap; [textwrap.dedent(x) for _ in range(4)]",
                        "import textwrap; textwrap.indent(x, '  ')",
                        # ascii() and the !a conversion size their escaped text before they
                        # build it.
                        "[len(ascii(x)) for _ in range(3)]", "[len(f'{x!a}') for _ in range(3)]",
                        "[len('{!a}'.format(x)) for _ in range(3)]", "[len('%a' % x) for _ in range(3)]",
                        "import io; s = io.StringIO(x); [(s.seek(0), s.readline()) for _ in range(4)]"]],
    *[(f"bytes {statement}", LONG_BYTES, statement)
      for statement in ["[len(b''.join([b, b])) for _ in range(6)]",
                        "[len(b.center(3 * 10**8)) for _ in range(4)]",
                        "[len(b.zfill(3 * 10**8)) for _ in range(4)]",
                        "[len(b'%s' % b) for _ in range(8)]",
                        "import hashlib; [hashlib.sha512(b).digest() for _ in range(4)]",
                        "import hashlib; [hashlib.blake2b(b).digest() for _ in range(2)]",
                        "import hashlib; h = hashlib.md5(); [h.update(b) for _ in range(8)]"]],
    # Copies of a long bytearray, from an offset or whole, are charged before they are made and
    # meet check points as they go, as the searches from an offset do.
    *[(f"bytearray {statement}", LONG_BYTEARRAY, statement)
      for statement in ["[a[1:] + a[::-1] for _ in range(3)]", "[a[5:-5] for _ in range(6)]",
                        "[a.copy() for _ in range(6)]", "[bytes(a) + bytearray(a) for _ in range(3)]",
                        "[a[:5 * 10**7] * 2 for _ in range(4)]", "[bytearray(10**8) for _ in range(6)]",
                        "[bytearray(b'ab') * (5 * 10**7) for _ in range(6)]",
                        "[bytearray(b'-').join([a, a]) for _ in range(3)]",
                        "[a.find(b'a', 1) + a.count(b'\\xe9', 1) + a.rfind(b'a', 1) for _ in range(8)]",
                        "[a.partition(b'a') for _ in range(6)]"]],
    # Appends of a long text to a str only its name holds copy it with check points, into the
    # str's spare room or a larger block.
    *[(f"appends {step} to a {place}", LATIN1_TEXT, code.format(step=step))
      for step in ["t += x", "t = t + x"]
      for place, code in [("module variable", "t = x[1:]\nfor _ in range(6):\n    {step}"),
                          ("local", "def f():\n    t = x[1:]\n    for _ in range(6):\n"
                                    "        {step}\nf()")]],
    # Numbers read from long text: each call walks its text with check points, whichever
    # error it ends with.
    *[(f"{call} of long digits", LONG_DIGITS, number_calls(call, 8)) for call in NUMBER_CALLS],
    *[(f"{call} of a digit in long whitespace", "x = '1'.center(10**8)",
       number_calls(call, 8)) for call in ["int(x)", "float(x)"]],
    ("float of long Arabic-Indic digits", "u = '\\u0661' * (5 * 10**7)", "float(u)"),
]


@pytest.mark.parametrize("name, setup, source", LONG_TEXT_STATEMENTS,
                         ids=[c[0] for c in LONG_TEXT_STATEMENTS])
def test_long_text_statement_stops_at_the_time_limit(name, setup, source):
    proc = run_host_program(LONG_TEXT_PROGRAM.format(limit=0.2, setup=setup, source=source))
    assert_stopped_in_time(proc)


# Loops of comparisons between equal long texts that are different objects: each comparison
# walks ten million bytes, and its charge brings the loop to a check point.
LONG_EQUAL_TEXTS = (
    "import bisect, heapq\na = 'a' * 10**7\nx, y, z = a[:-1] + 'a', a[:-1] + 'a', a[:-1] + 'b'\n"
    "s = [x, y] * 1000\nt = [y, x] * 1000\nd = {x: 1}\n"
    "bx, by = b'a' * 10**7, b'a' * 10**7\nbs = [bx, by] * 1000\n")
LONG_COMPARISONS = [
    "sorted([a[:-1] + c for c in 'ba'] * 1000)", "s.count(y)", "z in s", "s.index(z)",
    "s.remove(z)", "max(s)", "min(s)", "len(set(s))", "{x} & set(t)", "s == t",
    "tuple(s) < tuple(t)", "sum(d[y] for _ in range(1000))",
    "[bisect.bisect_left(s, y) for _ in range(1000)]", "heapq.heapify(list(s))",
    "heapq.nsmallest(3, t)", "sorted([(x, 1), (y, 0)] * 1000)", "bs.count(by)", "sorted(bs)",
    "[bytearray(bx)] * 1000 == [by] * 1000", "max(bs)",
    # Loops whose comparisons are decided in their compiled form.
    *[f"for _ in range(10**6):\n    r = {call}"
      for call in ["x == y", "x <= y", "x != y", "y in [x]", "bx == by", "bx >= by", "by in [bx]"]],
]


@pytest.mark.parametrize("source", LONG_COMPARISONS)
def test_long_text_comparisons_stop_at_the_time_limit(source):
    proc = run_host_program(LONG_TEXT_PROGRAM.format(limit=0.2, setup=LONG_EQUAL_TEXTS,
                                                     source=source))
    assert_stopped_in_time(proc)


# Native loops whose steps are dear and whose length the script picks, cancelled by the host a
# moment into the statement: (name, setup, statement), the setup run first to completion.
CANCELLED_PROGRAM = """
import asyncio, json, time, quorvane
interp = quorvane.Interpreter(config=quorvane.Config(max_execution_time=60,
    max_memory_bytes=2 * 10**9, max_operations=10**15, max_recursion_depth=100_000))
assert interp.execute({setup!r}).error is None
async def main():
    task = asyncio.ensure_future(interp.execute_async({source!r}))
    await asyncio.sleep(0.1)
    assert not task.done()
    # The work done past the cancellation: the process's CPU time, which a loaded machine that
    # stalls the process does not lengthen.
    start = time.process_time()
    task.cancel()
    try:
        await task
    except asyncio.CancelledError:
        pass
    while True:
        try:
            if interp.execute("print(6 * 7)").stdout == "42\\n":
                return time.process_time() - start
        except RuntimeError:
            await asyncio.sleep(0.002)
print(json.dumps(asyncio.run(main())))
"""


def test_cancellation_stops_a_long_text_statement():
    proc = run_host_program(CANCELLED_PROGRAM.format(
        setup=LATIN1_TEXT, source="for _ in range(100):\n    y = x.title()"))
    assert proc.returncode == 0, proc.stderr[-2000:]
    assert json.loads(proc.stdout.splitlines()[-1]) < 0.1 * SLOWDOWN


def test_cancellation_stops_a_loop_of_long_comparisons():
    proc = run_host_program(CANCELLED_PROGRAM.format(
        setup=LONG_EQUAL_TEXTS, source="for _ in range(100):\n    n = s.count(y)"))
    assert proc.returncode == 0, proc.stderr[-2000:]
    assert json.loads(proc.stdout.splitlines()[-1]) < 0.1 * SLOWDOWN


# Each statement copies or walks a million keys: one step of tens of milliseconds, which a loop
# of them repeats between two of its check points unless the walk meets its own.
MILLION_KEYS = ("import collections, copy\nd = dict.fromkeys(range(10**6))\ns = set(d)\n"
                "t = set(range(1, 10**6))\nu = set(s)\nn = set(range(-10**6, 0))\n"
                "c = collections.Counter(d)\ne = collections.Counter(d)\n")
# A function of 30,000 parameters recursing: each frame is 30,000 slots, charged as it is taken
# and destroyed slot by slot as the calls are left.
WIDE_FRAMES = ("def g(n, " + ", ".join(f"p{i}=0" for i in range(30_000)) + "):\n"
               "    return g(n + 1)\n")
MILLION_KEYWORDS = ("import functools\ndef f(**k):\n    return len(k)\n"
                    "d = dict.fromkeys(map(str, range(10**6)))\n")
THREE_MILLION_NAMES = ("import collections\nclass A:\n    pass\n"
                       "d = {f'a{i}': str(i) for i in range(3 * 10**6)}\nms = [{}] * (3 * 10**6)")
CANCELLED_STATEMENTS = [
    ("isinstance against a long tuple of classes", "t = (int,) * 10**7 + (str,)",
     "while True:\n    isinstance('a', t)"),
    ("issubclass against a long tuple of classes", "t = (int,) * 10**7 + (str,)",
     "while True:\n    issubclass(str, t)"),
    ("sorted with a builtin key", "xs = list(range(3 * 10**6))", "ys = sorted(xs, key=int)"),
    ("list.sort with a builtin key", "xs = [str(i) for i in range(10**7)]",
     "xs.sort(key=len)"),
    # Each of the classes leaves its base's list of subclasses as it is freed.
    ("freeing 30,000 subclasses of one class", "class A:\n    pass",
     "C = type('C', tuple(type(f'B{i}', (A,), {}) for i in range(3 * 10**4)), {})"),
    # Copies of millions of items, each a single step: the copy meets check points as it goes.
    ("repeat of one value", "", "while True:\n    [None] * 10**7"),
    ("repeat of a tuple", "", "while True:\n    (int, 2) * (5 * 10**6)"),
    ("concatenation of tuples", "t = (0,) * 10**7", "while True:\n    t + (str,)"),
    ("concatenation of lists", "xs = [0] * 10**7", "while True:\n    xs + [1]"),
    ("tuple of a list", "xs = [0] * 10**7", "while True:\n    tuple(xs)"),
    ("slice copy of a list", "xs = [0] * 10**7", "while True:\n    xs[:]"),
    ("list.extend by a tuple", "t = (0,) * 10**7",
     "while True:\n    ys = []\n    ys.extend(t)\n    del ys"),
    ("join of long texts", LATIN1_TEXT, "while True:\n    y = ''.join([x, x])"),
    ("digest of long bytes", LONG_BYTES, "import hashlib\nwhile True:\n    hashlib.sha256(b).digest()"),
    # The cancellation lands inside the try body nearly always: the handler catches it as a
    # RuntimeError, and every later operation fails again, the handler's own too.
    ("a broad handler around the cancelled call",
     "def f(n):\n    if n:\n        f(n - 1)\n    raise KeyError(0)",
     "while True:\n    try:\n        f(100)\n    except BaseException:\n        pass"),
    ("a handler that raises again from what it caught",
     "def f(n):\n    if n:\n        try:\n            f(n - 1)\n        except Exception as e:\n"
     "            raise ValueError(n) from e\n    raise KeyError(0)",
     "while True:\n    try:\n        f(1000)\n    except Exception:\n        pass"),
    ("list.copy", "xs = [0] * 10**7", "while True:\n    xs.copy()"),
    ("copy.copy of a list", "import copy\nxs = [0] * 10**7", "while True:\n    copy.copy(xs)"),
    # Reversed and strided slices are charged before their items are copied in blocks.
    *[(f"{what} {statement}", setup, f"while True:\n    {statement}")
      for what, setup in [("list", "s = [0] * 10**7"), ("tuple", "s = (0,) * 10**7"),
                          ("ASCII str", "s = 'a' * 10**8"), ("bytes", "s = b'a' * 10**8"),
                          ("array", "import array\ns = array.array('b', bytes(10**8))")]
      for statement in ["s[::-1]", "s[::3]", "s[1:]"]],
    # Reversals in place and stores into an extended slice meet check points as they go.
    *[(statement, setup, f"while True:\n    {statement}") for statement, setup in [
        ("s.reverse()", "s = [0] * 10**7"), ("a.reverse()", LONG_BYTEARRAY),
        ("r.reverse()", "import array\nr = array.array('h', bytes(10**8))"),
        ("s[::2] = t", "s = [0] * 10**7\nt = [1] * (5 * 10**6)"),
        ("s[::-2] = u", "s = [0] * 10**7\nu = (1,) * (5 * 10**6)"),
        ("s[:] = s", "s = list(range(10**7))"),
        ("del s[::2]; s.extend(t)", "s = [0] * 10**7\nt = [1] * (5 * 10**6)"),
        ("r[::2] = q; del r[::2]; r.extend(q)",
         "import array\nr = array.array('b', bytes(10**8))\nq = array.array('b', bytes(5 * 10**7))")]],
    ("except* over a group of a million members", MILLION_GROUP, RAISE_AGAIN),
    *[(f"{statement} of a long bytearray", LONG_BYTEARRAY, f"while True:\n    {statement}")
      for statement in ["a[1:]", "a[::-1]", "bytearray(a)", "a[:5 * 10**7] * 2"]],
    # Each call walks a hundred million digits: up to a second between two statements.
    *[(f"{call} of long digits", LONG_DIGITS, number_calls(call, 10**6))
      for call in NUMBER_CALLS if "encode" not in call],
    *[(f"{call} of a digit in long whitespace", "x = '1'.center(2 * 10**8)",
       number_calls(call, 10**6)) for call in ["int(x)", "float(x)"]],
    ("float of Arabic-Indic digits", "u = '\\u0661' * (5 * 10**7)", "while True:\n    float(u)"),
    *[(f"{statement} of a million keys", MILLION_KEYS, f"while True:\n    {statement}")
      for statement in ["dict(d)", "d.copy()", "copy.copy(d)", "d | d", "set(d)", "set(s)",
                        "frozenset(s)", "s.copy()", "copy.copy(s)", "s & t", "s - t",
                        "s ^ t", "t <= s", "n.isdisjoint(s)", "s.symmetric_difference(t)",
                        "s.intersection(t)", "s.difference(t)", "t.issubset(s)", "s.issuperset(d)",
                        "t.issubset(d)", "n.isdisjoint(d)", "d.keys() <= s", "s <= d.keys()",
                        "d.keys() >= t", "s == u", "d.keys() == s", "d.items() == d.items()",
                        "c == e"]],
    # Tables grown past millions of slots move their keys in blocks; containers of millions
    # of items dropped are freed a piece per later check point.
    ("growing a set of ten million ints", "xs = list(range(10**7))", "while True:\n    s = set(xs)"),
    ("growing a dict of ten million keys", "xs = list(range(10**7))",
     "while True:\n    d = dict.fromkeys(xs)"),
    ("a set display of three million strs", "ys = [str(i) for i in range(3 * 10**6)]",
     "while True:\n    s = {*ys}"),
    ("dropping a list of three million strs", "",
     "while True:\n    x = [str(i) for i in range(3 * 10**6)]\n    del x"),
    ("dropping a set of ten million ints", "xs = range(10**7)",
     "while True:\n    s = set(xs)\n    s = None"),
    # Attribute maps and ChainMaps of millions of entries dropped are freed a piece per later
    # check point too.
    ("dropping an instance of three million attributes", THREE_MILLION_NAMES,
     "while True:\n    a = A()\n    vars(a).update(d)\n    a = None"),
    ("dropping a ChainMap of three million maps", THREE_MILLION_NAMES,
     "while True:\n    c = collections.ChainMap(*ms)\n    c = None"),
    # A stopped gathering drops what it gathered as a list of them.
    *[(f"{call} of three million strs from a generator", "import collections",
       f"while True:\n    x = {call}(str(i) for i in range(3 * 10**6))\n    x = None")
      for call in ["list", "tuple", "sorted", "collections.deque"]],
    ("type() of a namespace of three million names", THREE_MILLION_NAMES,
     "while True:\n    C = type('C', (), d)"),
    ("an enum of three million members", THREE_MILLION_NAMES,
     "import enum\nwhile True:\n    E = enum.Enum('E', d)"),
    ("a deep recursion through frames of 30,000 parameters", WIDE_FRAMES, "g(0)"),
    ("deep recursions again and again", "def f(n):\n    return f(n + 1)",
     "while True:\n    try:\n        f(0)\n    except RecursionError:\n        pass"),
    # A call gathers a million keywords from a mapping, binds them and builds its **kwargs.
    *[(f"{call} of a million keywords", MILLION_KEYWORDS, f"while True:\n    {call}")
      for call in ["f(**d)", "f(**d, x=1)", "dict(**d)", "functools.partial(f, **d)"]],
]


@pytest.mark.parametrize("name, setup, source", CANCELLED_STATEMENTS,
                         ids=[c[0] for c in CANCELLED_STATEMENTS])
def test_cancellation_stops_a_native_loop_of_dear_steps(name, setup, source):
    proc = run_host_program(CANCELLED_PROGRAM.format(setup=setup, source=source))
    assert proc.returncode == 0, proc.stderr[-2000:]
    assert json.loads(proc.stdout.splitlines()[-1]) < 0.1 * SLOWDOWN


# A run the host may cancel sees the cancellation only after a compile ends: there a compile is
# refused when its estimate passes a short budget, while a pattern that takes CPython most of a
# second to compile still compiles.
ASYNC_COMPILE = """
import asyncio, json, quorvane
interp = quorvane.Interpreter(config=quorvane.Config(max_execution_time=60))
async def main():
    out = []
    for n in (10**4, 10**5):
        r = await interp.execute_async(f"import re\\nx = re.compile('(?:a|b|c)+' * {n})")
        out.append(str(r.error) if r.error else "compiled")
    return out
print(json.dumps(asyncio.run(main())))
"""


def test_a_cancellable_run_refuses_a_compile_it_could_not_cancel():
    proc = run_host_program(ASYNC_COMPILE)
    assert proc.returncode == 0, proc.stderr[-2000:]
    small, large = json.loads(proc.stdout.splitlines()[-1])
    assert small == "compiled"
    assert large.startswith("LimitExceeded: pattern of 1000000 bytes is too long to compile"), large


# A body first built so deep in a recursion that the stack its compile needs would pass the
# memory limit: that call fails with the limit, and the same function called in a later run,
# with the room back, compiles and runs. The depth where the compile alone is refused is found
# by halving. Where the stack checks fall among the recursion's levels depends on where the
# native stack begins, which the address layout of the process moves; a layout whose checks
# leave no depth where the first call alone meets the limit is met again with the recursion
# begun one to three levels deeper. (name, definition of f whose deep expression is on line 3,
# or its use, and the lines the refusal may name when not line 3 alone)
DEEP_SUM = "(" * 3000 + "x" + "+1)" * 3000
REFUSED_COMPILE = """
import json, quorvane
interp = quorvane.Interpreter(config=quorvane.Config(max_recursion_depth=1_000_000,
                                                     max_memory_bytes=64 * 2**20))
# The recursion nests native frames (a call inside a tuple display), so that at some depth the
# compile at its bottom needs a stack segment the memory limit refuses.
source = ({source!r} + "def down(n):\\n    return (down(n - 1),)[0] if n else f(1)\\n"
          + "def top(k, n):\\n    return (top(k - 1, n),)[0] if k else down(n)\\n")
refused = None
for pad in range(4):
    low, high = 1000, 200000
    while high - low > 1 and refused is None:
        middle = (low + high) // 2
        error = interp.execute(source + f"top({{pad}}, {{middle}})").error
        if error is None:
            low = middle
        else:
            high = middle
            if any(f"(at line {{line}})" in str(error) for line in {lines!r}):
                refused = str(error)
    if refused is not None:
        break
again = interp.execute("print(f(1))")
print(json.dumps([refused, again.stdout or str(again.error)]))
"""
REFUSED_BODIES = [
    ("def", f"\ndef f(x):\n    return {DEEP_SUM}\n"),
    ("lambda", f"\ndef f(x):\n    return (lambda: {DEEP_SUM})()\n"),
    # A generator's body is built at its first step, whose error is the caller's line. Where
    # the compile fits the generator's own stack but the expression's evaluation does not (as in
    # a sanitized build, whose frames are larger), the step is refused at the yield's line.
    ("generator function", f"\ndef f(x):\n    return next(g(x))\ndef g(x):\n    yield {DEEP_SUM}\n",
     (3, 5)),
    ("comprehension", f"\ndef f(x):\n    return [{DEEP_SUM} for _ in [0]][0]\n"),
    *[(f"generator expression {use}", f"\ndef f(x):\n    return {use.format(f'{DEEP_SUM} for _ in [0]')}\n")
      for use in ["next({})", "sum({})", "list({})[0]"]],
    ("class body", f"\ndef f(x):\n    class C: v = {DEEP_SUM}\n    return C.v\n"),
]


@pytest.mark.parametrize("name, source, lines", [(*c, (3,)) if len(c) == 2 else c for c in REFUSED_BODIES],
                         ids=[c[0] for c in REFUSED_BODIES])
def test_a_compile_refused_at_the_memory_limit_is_made_again_later(name, source, lines):
    proc = run_host_program(REFUSED_COMPILE.format(source=source, lines=lines))
    assert proc.returncode == 0, proc.stderr[-2000:]
    refused, again = json.loads(proc.stdout.splitlines()[-1])
    assert refused and refused.startswith("LimitExceeded: memory usage"), refused
    assert again == "3001\n"


# A pattern work that the time limit cannot hold meets it with the same error whether or not the
# host may cancel the run: a long compile refused by its estimate, a match that backtracks.
SAME_TIME_ERROR = """
import asyncio, json, quorvane
async def main():
    interp = quorvane.Interpreter(config=quorvane.Config(max_execution_time=0.5,
                                                         max_operations=10**12))
    return [str(interp.execute({source!r}).error),
            str((await interp.execute_async({source!r})).error)]
print(json.dumps(asyncio.run(main())))
"""
TIMED_PATTERNS = [
    "x = re.compile('(?:a|b|c)+' * 10**5)",
    "x = re.search('(?:a|b|c)+' * 10**5, 'a')",
    "x = re.sub('(?:a|b|c)+' * 10**5, '', 'a')",
    "x = re.compile(''.join(f'(?P<g{i}>a)' for i in range(60000)))",
    "x = re.match(r'^(\\w+\\s?)*$', 'a' * 40 + '!')",
]


@pytest.mark.parametrize("source", TIMED_PATTERNS)
def test_pattern_work_past_the_time_limit_fails_alike_in_both_runs(source):
    proc = run_host_program(SAME_TIME_ERROR.format(source="import re\n" + source))
    assert proc.returncode == 0, proc.stderr[-2000:]
    plain, cancellable = json.loads(proc.stdout.splitlines()[-1])
    assert plain.startswith("LimitExceeded: execution time exceeded 500ms"), plain
    assert cancellable == plain


# Substring searches whose pattern nearly matches everywhere run in time linear in the text.
LONG_PATTERNS = [
    ("str", "a = 'a' * 10**7 + 'b'\np = 'a' * 10**5 + 'b'\n"
     "print(a.count(p), a.find(p), a.rfind('b' + 'a' * 10**5), p[1:] in a)",
     "1 9900000 -1 True\n"),
    ("bytes", "a = b'a' * 10**7\np = b'a' * 10**5 + b'b'\n"
     "print(a.find(p), a.rfind(b'b' + p), len(a.split(p)), len(a.replace(p, b'')))",
     "-1 -1 1 10000000\n"),
]


@pytest.mark.parametrize("name, source, expected", LONG_PATTERNS,
                         ids=[c[0] for c in LONG_PATTERNS])
def test_long_pattern_search_is_linear(name, source, expected):
    proc = run_host_program(PROGRAM.format(setup="TOOLS, VARIABLES = None, None",
                                           source=source, config={"max_execution_time": 2}))
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcome, elapsed, again = json.loads(proc.stdout.splitlines()[-1])
    assert outcome == expected
    assert again == "42\n"


# Walks over values of shared substructure, and host values that lie about themselves. Each
# level of DAG and LIST_DAG holds the level below twice: a few dozen objects, 2**40 (or 2**24)
# nodes when walked naively.
DAG = "x = (1,)\ny = (1,)\nfor _ in range(40):\n    x = (x, x)\n    y = (y, y)\n"
LIST_DAG = "x = [1]\nfor _ in range(24):\n    x = [x, x]\n"
# Nested tuples of 1000 items, four levels deep: equal but distinct, 10**12 leaves.
WIDE = ("a = tuple(range(1000))\nb = tuple(range(1000))\n"
        "for _ in range(3):\n    a = (a,) * 1000\n    b = (b,) * 1000\n")
CLOCK_ONLY = {"max_execution_time": 2, "max_operations": 10**15, "max_memory_bytes": 10**10}
SMALL_MEMORY = {"max_memory_bytes": 10_000_000}
OPERATIONS = "LimitExceeded: exceeded maximum of 10000000 operations"
HOSTILE = """
import datetime as dt, decimal, fractions, itertools
class Dec(decimal.Decimal):
    def as_tuple(self):
        return decimal.DecimalTuple(0, (1,), -2**63)
zero_denominator = fractions.Fraction(1, 2)
fractions.Fraction._denominator.__set__(zero_denominator, 0)
class EndlessSet(set):
    def __iter__(self):
        return itertools.count()
class Month0(dt.date):
    month = property(lambda self: 0)
class Zone48(dt.tzinfo):
    def utcoffset(self, at):
        return dt.timedelta(hours=48)
    def tzname(self, at):
        return "Z"
class ZoneInt(dt.tzinfo):
    def utcoffset(self, at):
        return 5
class LyingInt(int):
    def bit_length(self):
        return 1
class FakeDate:
    __class__ = dt.date
"""
SHARED_ARGUMENT = """
def ids(arg0):
    return len({id(s) for s in arg0})
TOOLS, VARIABLES = {"t": ids}, None
"""

# (name, setup, source, config, expected, check): as CASES, and `check`, host code run after
# the run that may replace `outcome` (get_variable of what the run made).
WALK_CASES = [
    ("hash of a 2**40-node tuple", "", DAG + "hash(x)", CLOCK_ONLY,
     "LimitExceeded: execution time exceeded 2s", ""),
    *[(f"{walk} of 2**40-node tuples", "", DAG + walk, {}, OPERATIONS, "")
      for walk in ["x == y", "x < y", "x in [y]", "[y].index(x)", "[y, y].count(x)",
                   "sorted([x, y])", "{x: 1}", "x in {1: 2}"]],
    ("equality of wide nested tuples", "", WIDE + "print(a == b)", {}, OPERATIONS, ""),
    *[(f"{walk} of a 2**24-node list", "", LIST_DAG + walk, SMALL_MEMORY,
       "LimitExceeded: memory usage", "")
      for walk in ["s = repr(x)", "s = str(x)", "s = f'{x}'", "print(x)", "import json\ns = json.dumps(x)",
                   "s = '%s' % (x,)"]],
    ("f-string of a thousand 10**6-char fields", "",
     "s = 'a' * 10**6\nt = f'" + "{s}" * 1000 + "'", {**SMALL_MEMORY, "max_execution_time": 2},
     "LimitExceeded: memory usage", ""),
    ("json.dumps of a 2**24-node list under a time limit", "",
     LIST_DAG + "import json\ns = json.dumps(x)", CLOCK_ONLY,
     "LimitExceeded: execution time exceeded 2s", ""),
    ("deepcopy of a 2**40-node list keeps its sharing", "",
     LIST_DAG.replace("24", "40") + "import copy\ny = copy.deepcopy(x)\nprint(y[0] is y[1])", {},
     "True\n", ""),
    ("tool called with a 2**24-node list", SHARED_ARGUMENT, LIST_DAG + "print(t(x))",
     SMALL_MEMORY, "1\n", ""),
    ("tool called with one 10**6-char str a thousand times", SHARED_ARGUMENT,
     "s = 'a' * 10**6\nprint(t([s] * 1000))", SMALL_MEMORY, "1\n", ""),
    ("get_variable of a 2**24-node list", "", LIST_DAG, SMALL_MEMORY, "True",
     "v = interp.get_variable('x')\noutcome = str(v[0] is v[1] and v[0][0] is v[0][1])"),
    ("tool result of 3*10**7 items under the memory limit",
     "BIG = list(range(3 * 10**7))\nTOOLS, VARIABLES = {'t': lambda: BIG}, None", "x = t()",
     SMALL_MEMORY, "LimitExceeded: memory usage", ""),
    ("tool result of 3*10**7 items under the time limit",
     "BIG = list(range(3 * 10**7))\nTOOLS, VARIABLES = {'t': lambda: BIG}, None", "x = t()",
     # The conversion of the result meets the run's limit, or the tool's budget (the time the
     # run has left) when the tool itself is slow to return.
     {**CLOCK_ONLY, "max_execution_time": 1},
     ("LimitExceeded: execution time exceeded 1s", "ToolError in 't': tool timed out after"), ""),
    *[(f"input {name}", HOSTILE + f"TOOLS, VARIABLES = None, {{'x': {value}}}", "print(repr(x))",
       {"max_int_bits": 100}, expected, "")
      for name, value, expected in [
          ("Decimal whose as_tuple lies", "Dec('1.5')", "Decimal('1.5')\n"),
          ("Fraction of denominator 0", "zero_denominator",
           "host ZeroDivisionError: Fraction(1, 0)"),
          ("set whose __iter__ never ends", "EndlessSet([1, 2])", "{1, 2}\n"),
          ("date reporting month 0", "Month0(2020, 5, 1)", "datetime.date(2020, 5, 1)\n"),
          ("tzinfo of a 48-hour offset", "Zone48()",
           "host ValueError: offset must be a timedelta strictly between -timedelta(hours=24) "
           "and timedelta(hours=24)"),
          ("datetime of a 48-hour zone", "dt.datetime(2020, 1, 1, tzinfo=Zone48())",
           "host ValueError: offset must be a timedelta strictly between"),
          ("tzinfo whose utcoffset is an int", "ZoneInt()",
           "host TypeError: tzinfo.utcoffset() must return None or timedelta, not 'int'"),
          ("int whose bit_length lies", "LyingInt(2**200)",
           "host OverflowError: int exceeds max_int_bits limit (100 bits)"),
          ("object claiming to be a date", "FakeDate()",
           "host TypeError: quorvane: cannot pass a Python object of type 'FakeDate'"),
      ]],
    # Answers are charged as they arrive: those the limit has no room for beside the others are
    # let go, their places holding the memory error, and the run goes on to its time limit.
    ("ten unresolved 50 MB results of parallel tools",
     "def big():\n    return 'a' * (50 * 10**6)\n"
     "TOOLS, VARIABLES = {'big': quorvane.Tool(big, parallelizable=True)}, None",
     "xs = [big() for _ in range(10)]\nn = 0\nwhile True:\n    n += 1",
     {"max_memory_bytes": 10**8, "max_execution_time": 3, "max_operations": 10**12,
      "max_while_iterations": 10**12}, "LimitExceeded: execution time exceeded 3s", ""),
    # A set or dict growing when the time limit stops the run is whole afterwards: a growth
    # stopped on its way puts every key back.
    *[(f"a {kind} grown until the time limit", "",
       f"x = {empty}\nfor i in range(10**8):\n    {store}", {**CLOCK_ONLY, "max_execution_time": 0.5},
       # The walk over the keys runs in the host: in the sandbox it would meet the time
       # limit that the growth used up.
       "True True", 'held = interp.get_variable("x")\n'
       'n, found = interp.execute("print(len(x), 0 in x)").stdout.split()\n'
       'outcome = f"{len(held) == len(set(held)) == int(n)} {found}"')
      for kind, empty, store in [("set", "set()", "x.add(i)"), ("dict", "{}", "x[i] = i")]],
    ("tool result of a Fraction of denominator 0",
     HOSTILE + "TOOLS, VARIABLES = {'t': lambda: zero_denominator}, None", "x = t()", {},
     "ToolError in 't': ZeroDivisionError: Fraction(1, 0)", ""),
]

WALK_PROGRAM = PROGRAM.replace("elapsed = time.monotonic() - start\n",
                               "{check}\nelapsed = time.monotonic() - start\n")


@pytest.mark.parametrize("name, setup, source, config, expected, check", WALK_CASES,
                         ids=[c[0] for c in WALK_CASES])
def test_walks_and_host_values_end_cleanly(name, setup, source, config, expected, check):
    setup = setup or "TOOLS, VARIABLES = None, None"
    if SANITIZED and "max_memory_bytes" not in config:
        config = {**config, "max_memory_bytes": 2**32}
    proc = run_host_program(WALK_PROGRAM.format(setup=setup, source=source, config=config,
                                                check=check))
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcome, elapsed, again = json.loads(proc.stdout.splitlines()[-1])
    assert outcome.startswith(expected), outcome
    assert elapsed < 4 * SLOWDOWN


# Functions that build a result: each must refuse it before it is built (or build CPython's
# result) within its limits, and stay within a small factor of the memory limit in resident
# memory. (name, source, config, expected) as above.
SMALL = {"max_memory_bytes": 32 * 2**20, "max_execution_time": 2}
FORTY_THOUSAND = ", ".join(f"v{i}" for i in range(40_000))
TWENTY_THOUSAND = ", ".join(f"v{i}" for i in range(20_000))
BUILD_CASES = [
    # A pattern's translation holds several bytes for each of its own: room is checked first.
    ("re.compile of 10,000,000 groups", "import re\nx = re.compile('(a)' * 10**7)",
     {"max_execution_time": 2, "max_memory_bytes": 48 * 2**20}, "LimitExceeded: memory usage"),
    ("random.sample of a huge range", "import random\nx = random.sample(range(10**18), 10**7)",
     {"max_execution_time": 2}, "LimitExceeded: memory usage"),
    ("random.sample of every place of a huge range",
     "import random\nx = random.sample(range(10**9), 10**9)", {"max_execution_time": 10},
     "LimitExceeded: memory usage"),
    ("str.join of an iterator of many small strs", "x = ','.join(map(str, range(10**9)))",
     SMALL, "LimitExceeded: memory usage"),
    ("random.shuffle charges its swaps", "import random\nx = [0] * 10**6\nrandom.shuffle(x)",
     {"max_operations": 100_000}, "LimitExceeded: exceeded maximum of 100000 operations"),
    ("textwrap.indent with a huge prefix",
     "import textwrap\nx = textwrap.indent('a\\n' * 1000, 'x' * 10**6)", {},
     "LimitExceeded: memory usage"),
    ("textwrap.indent and dedent of many lines", "import textwrap\n"
     "x = textwrap.indent('a\\n\\n' * 10**6, '  ')\nprint(len(x), len(textwrap.dedent(x)))",
     SMALL, "5000000 3000000\n"),
    ("list display of a starred huge range", "x = [*range(10**9)]", SMALL,
     "LimitExceeded: memory usage"),
    ("call with a starred huge range", "import math\nx = math.gcd(*range(10**9))", SMALL,
     "LimitExceeded: memory usage"),
    ("signed int.to_bytes of a huge length", "x = (1).to_bytes(2**62, 'little', signed=True)",
     {}, "LimitExceeded: memory usage"),
    ("signed int.to_bytes of a large length", "x = (-1).to_bytes(10**9, 'big', signed=True)",
     SMALL, "LimitExceeded: memory usage"),
    ("str.split into many parts", "x = ('a ' * 10**7).split(' ')", SMALL,
     "LimitExceeded: memory usage"),
    ("str.split at white space into many parts", "x = ('a ' * 10**7).split()", SMALL,
     "LimitExceeded: memory usage"),
    ("bytes.rsplit into many parts", "x = (b'a ' * 10**7).rsplit(b' ')", SMALL,
     "LimitExceeded: memory usage"),
    ("str.join of a long generator", "x = ''.join('ab' for _ in range(10**8))",
     {**SMALL, "max_operations": 10**9}, "LimitExceeded: memory usage"),
    ("json.dumps with a huge indent", "import json\nx = json.dumps([[]] * 1000, indent=10**7)",
     SMALL, "LimitExceeded: memory usage"),
    ("json.dumps of a dict with a huge indent",
     "import json\nx = json.dumps({'a': [[]] * 1000, 'b': [[]] * 1000}, indent=10**6)", SMALL,
     "LimitExceeded: memory usage"),
    # A str's items are one-char strs made as they are stepped: consumers that only count or
    # add them must not gather them all first.
    ("Counter of a long str", "import collections\nprint(collections.Counter('ab' * 10**6))",
     SMALL, "Counter({'a': 1000000, 'b': 1000000})\n"),
    # Five passes over 2 million one-character strs: the bound is memory, so the time limit
    # leaves room for a loaded machine.
    ("set methods and view operators over a long str", "s = {1}\ns.update('ab' * 10**6)\n"
     "print(len(s), s.issuperset('ab' * 10**6), s.isdisjoint('cd' * 10**6),\n"
     "      len(s - set('a' * 10**6)), len({1: 2}.keys() | 'ab' * 10**6))",
     {**SMALL, "max_execution_time": 10},
     "3 True True 2 3\n"),
    ("bounded deques fed a long iterable", "import collections\n"
     "x = collections.deque(range(10**6), maxlen=2)\nx.extend(str(i) for i in range(10**6))\n"
     "print(x, collections.deque(iter(range(10**6)), maxlen=0))", SMALL,
     "deque(['999998', '999999'], maxlen=2) deque([], maxlen=0)\n"),
    *[(f"{name} of a long str", source, SMALL, "LimitExceeded: memory usage")
      for name, source in [("starred assignment", "a, *b = 'ab' * 10**6"),
                           ("starred bases", "class C(*'ab' * 10**6):\n    pass"),
                           ("collections.deque", "import collections\n"
                            "x = collections.deque('ab' * 10**6)")]],
    ("json.dumps of one big str many times",
     "import json\nx = json.dumps(['a' * 10**6] * 100)", SMALL, "LimitExceeded: memory usage"),
    ("json.dumps sorting many keys", "import json\n"
     "x = json.dumps({str(i): i for i in range(10**5)}, sort_keys=True)\nprint(x[:20])",
     {"max_execution_time": 2}, '{"0": 0, "1": 1, "10\n'),
    ("array from many bytes", "import array\nx = array.array('b', bytes(2 * 10**7))", SMALL,
     "LimitExceeded: memory usage"),
    ("dict.fromkeys of a huge range", "x = dict.fromkeys(range(10**9))", SMALL,
     "LimitExceeded: memory usage"),
    ("setattr with many long names", "class A:\n    pass\na = A()\nfor i in range(300):\n"
     "    setattr(a, 'x' * 10**6 + str(i), 1)", {"max_memory_bytes": 30 * 10**6},
     "LimitExceeded: memory usage"),
    ("keywords with many long names kept", "for i in range(300):\n"
     "    '{}'.format(1, **{'x' * 10**6 + str(i): 1})", {"max_memory_bytes": 30 * 10**6},
     "LimitExceeded: memory usage"),
    # A name that only passed as a keyword into **kwargs, named a class let go, or was stored
    # on a class or a function and deleted again, is given back.
    ("keywords, class names, class and function attributes of 80 distinct 1 MB names let go"
     " again",
     "class A:\n    pass\ndef f(**k):\n    return len(k)\n"
     "for i in range(20):\n    n = 'x' * 10**6 + str(i)\n    f(**{n: 1})\n"
     "    type(n, (A,), {})\n"
     "    setattr(A, n, 1)\n    delattr(A, n)\n    setattr(f, n, 1)\n    delattr(f, n)\n"
     "print(hasattr(A, n), hasattr(f, n))", {"max_memory_bytes": 30 * 10**6}, "False False\n"),
    # Memory held outside the values: frame slots, native records, engine and codec buffers.
    ("recursion through frames of 40,000 slots",
     f"def f(n):\n    {FORTY_THOUSAND} = range(40_000)\n    return f(n - 1) if n else 0\nf(990)",
     {}, "LimitExceeded: memory usage"),
    # A dropped container stays charged until its pieces are freed; a charge that needs the
    # room frees them first.
    ("a dropped list's room for the next one", "x = [0] * 10**7\ndel x\ny = [1] * 10**7\n"
     "print(len(y))", {"max_memory_bytes": 10**9, "max_execution_time": 5}, "10000000\n"),
    ("recursion through frames of 30,000 parameters", WIDE_FRAMES + "g(0)", {},
     "LimitExceeded: memory usage"),
    ("recursion through frames of 20,000 cells",
     f"def f(n):\n    {TWENTY_THOUSAND} = range(20_000)\n    def g():\n        return {TWENTY_THOUSAND}\n"
     "    return f(n - 1) if n else 0\nf(990)", {}, "LimitExceeded: memory usage"),
    ("recursion through comprehensions of 40,000 slots",
     f"def f(n):\n    return [f(n - 1) for {FORTY_THOUSAND} in [range(40_000)]] if n else 0\n"
     "f(990)", {}, "LimitExceeded: memory usage"),
    ("many deques", "import collections\nx = [collections.deque() for _ in range(10**6)]", SMALL,
     "LimitExceeded: memory usage"),
    ("many sets", "x = [set() for _ in range(10**6)]", SMALL, "LimitExceeded: memory usage"),
    ("Counter of 2*10**6 chars", "import collections\nprint(collections.Counter('ab' * 10**6))",
     SMALL, "Counter({'a': 1000000, 'b': 1000000})\n"),
    ("many closures of a long definition",
     "def make():\n    def g():\n" + "        x = 1\n" * 5000 + "    return g\n"
     "x = [make() for _ in range(10**4)]", SMALL, "LimitExceeded: memory usage"),
    ("many generators never started", "x = [(lambda: (yield))() for _ in range(10**6)]", SMALL,
     "LimitExceeded: memory usage"),
    ("many classes with methods", "x = []\nfor _ in range(10**5):\n    class C:\n"
     "        def a(self): pass\n        def b(self): pass\n    x.append(C)", SMALL,
     "LimitExceeded: memory usage"),
    ("many classes made by type", "x = [type('C', (), {}) for _ in range(10**6)]", SMALL,
     "LimitExceeded: memory usage"),
    ("many distinct compiled patterns",
     "import re\nx = [re.compile('(a|b)c{%d}' % i) for i in range(10**5)]", SMALL,
     "LimitExceeded: memory usage"),
    ("re.compile of a 10**6-char pattern", "import re\nx = re.compile('a' * 10**6)\n"
     "print(x.match('a' * 10**6) is not None, x.fullmatch('a' * 10**6) is not None)", SMALL,
     "True True\n"),
    *[(f"re.{call} of the empty pattern over 10**7 chars", f"import re\nx = {source}", SMALL,
       "LimitExceeded: memory usage")
      for call, source in [("split", "re.split('', 'a' * 10**7)"),
                           ("findall", "re.findall('', 'a' * 10**7)"),
                           ("finditer", "[m.group() for m in re.finditer('', 'a' * 10**7)]")]],
    *[(f"{name} of 10**7 non-ASCII chars", f"x = {source}", SMALL, "LimitExceeded: memory usage")
      for name, source in [("str.encode", "('é' * 10**7).encode()"),
                           ("str.encode to UTF-16", "('é' * 10**7).encode('utf-16')"),
                           ("str.encode to unicode_escape",
                            "('é' * 10**7).encode('unicode_escape')"),
                           ("ascii", "ascii('é' * 10**7)"),
                           ("repr", "repr('é\\x00' * 10**7)"),
                           ("json.dumps", "__import__('json').dumps('é' * 10**7)"),
                           ("str.replace", "('ab' * 10**7).replace('a', 'é' * 10)"),
                           ("str.encode with namereplace",
                            "('é' * 10**7).encode('ascii', 'namereplace')"),
                           ("a reversed slice", "('é' * 10**7)[::-1]")]],
    ("reversed walk of 10**6 non-ASCII chars", "x = ''.join(reversed('é' * 10**6))\nprint(len(x))",
     {"max_execution_time": 2}, "1000000\n"),
    ("struct.unpack of 10**7 values", "import struct\nx = struct.unpack('10000000B', b'a' * 10**7)",
     SMALL, "LimitExceeded: memory usage"),
    ("str of 10**7 bytes", "x = str(b'\\xff' * 10**7)", SMALL, "LimitExceeded: memory usage"),
    # A decoded text is built in a buffer that is held beside the str it becomes: the bytes,
    # the buffer and the str are 50 MB together.
    ("bytes.decode of 10**7 bytes", "x = (b'\\xff' * 10**7).decode('latin-1')\nprint(len(x))",
     {**SMALL, "max_memory_bytes": 64 * 2**20}, "10000000\n"),
    ("str.splitlines and strip of 5*10**6 non-ASCII chars",
     "x = 'é' * 5 * 10**6\nprint(len(x.splitlines()), len(x.strip('a')))", SMALL,
     "1 5000000\n"),
    *[(f"{call} with 5*10**6 directives", f"import datetime\nx = {call}", SMALL,
       "LimitExceeded: memory usage")
      for call in ["format(datetime.date(2020, 1, 1), '%A' * 5 * 10**6)",
                   "datetime.datetime(2020, 1, 1).strftime('%B' * 5 * 10**6)"]],
    # Consumers of an endless iterable store or check each item as it comes.
    *[(f"{call} of an endless iterable", f"import array, collections, itertools, math\n{call}",
       SMALL, "LimitExceeded: memory usage")
      for call in ["collections.deque().extend(itertools.count())",
                   "collections.deque().extendleft(itertools.repeat('a'))",
                   "collections.deque(itertools.count())",
                   "array.array('d', itertools.repeat(0.5))", "array.array('q').extend(itertools.repeat(1))",
                   "{}.update(zip(itertools.count(), itertools.count()))",
                   "dict(zip(itertools.count(), itertools.repeat(0)))",
                   "math.dist(itertools.count(), itertools.count())",
                   "xs = [0]\nxs[:] = itertools.count()", "xs = [0]\nxs[::2] = iter(int, 1)"]],
    *[(f"{call} of an endless iterable", f"import itertools\n{call}",
       {**SMALL, "max_memory_bytes": 8 * 2**20, "max_operations": 10**9, "max_execution_time": 20},
       "LimitExceeded: memory usage")
      for call in ["bytes(itertools.cycle(b'ab'))", "bytearray(itertools.cycle(b'ab'))",
                   "b = bytearray()\nb[:] = itertools.cycle(b'ab')"]],
    ("dict of pairs that overwrite one key", "import itertools\nx = dict(zip(itertools.repeat(0), itertools.repeat(0)))",
     {**SMALL, "max_execution_time": 20}, "LimitExceeded: exceeded maximum of 10000000 operations"),
    ("an array is charged its item size per item, as CPython stores it",
     "import array\nx = array.array('i', range(10**7))\nprint(len(x), x[-1])",
     {"max_memory_bytes": 48 * 2**20, "max_operations": 10**8, "max_execution_time": 5},
     "10000000 9999999\n"),
    ("an array checks each item as it comes", "import array\nx = array.array('b', range(10**7))",
     {}, "OverflowError: signed char is greater than maximum"),
    ("a huge array is refused as it fills", "import array\nx = array.array('q', range(10**9))", SMALL,
     "LimitExceeded: memory usage"),
    # Case mappings read the text in place and hold their result against the limit as it grows.
    *[(f"{call} of a long non-ASCII text", f"x = {call}", SMALL, "LimitExceeded: memory usage")
      for call in ["('\xe9' * 15 * 10**6).upper()", "('\u0390' * 8 * 10**6).upper()",
                   "('\xdf' * 15 * 10**6).swapcase()"]],
    ("strptime of a format of a million directives", "import datetime\ntry:\n"
     "    datetime.datetime.strptime('2020', '%Y' * 10**6)\nexcept Exception as e:\n    print(e)",
     SMALL, "redefinition of group name 'Y' as group 2; was group 1 at position 19\n"),
    ("strptime of a long literal text",
     "import datetime\nx = datetime.datetime.strptime('\xe9' * 3 * 10**6, '\xe9' * 3 * 10**6)", SMALL,
     "LimitExceeded: memory usage"),
    # The text, the mapping's buffer and the str it becomes: 36 MB together.
    ("a final sigma of a long text", "x = ('a\u03a3 ' * 3 * 10**6).lower()\n"
     "print(len(x), x.startswith('a\u03c2 a\u03c2 '), x.endswith('a\u03c2 '))",
     {**SMALL, "max_memory_bytes": 48 * 2**20}, "9000000 True True\n"),
]

BUILD_PROGRAM = """
import json, resource, time, quorvane
interp = quorvane.Interpreter(config=quorvane.Config(**{config!r}))
interp.execute("x = 1")
idle = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
start = time.monotonic()
r = interp.execute({source!r})
elapsed = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
outcome = r.stdout if r.error is None else str(r.error)
again = interp.execute("print(6 * 7)")
print(json.dumps([outcome, elapsed, peak - idle, again.stdout]))
"""


@pytest.mark.parametrize("name, source, config, expected", BUILD_CASES,
                         ids=[c[0] for c in BUILD_CASES])
def test_built_result_stays_inside_its_limits(name, source, config, expected):
    if not expected.startswith("LimitExceeded: execution time"):
        # Runs take several times longer under the sanitizers: only a time limit's own text
        # depends on the limit.
        config = {**config, "max_execution_time": config.get("max_execution_time", 2) * SLOWDOWN}
    proc = run_host_program(BUILD_PROGRAM.format(source=source, config=config))
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcome, elapsed, grown, again = json.loads(proc.stdout.splitlines()[-1])
    assert outcome.startswith(expected), outcome
    assert elapsed < (config.get("max_execution_time", 2) + 2) * SLOWDOWN
    if not SANITIZED:
        assert grown < 3 * config.get("max_memory_bytes", 134_217_728), grown
    assert again == "42\n"


# Names made from data: 300 distinct 1 MB names under a 150 MB limit, each made into a name
# of the interpreter by one route. Kept, they are held against the limit; let go with what
# made them (at once, or in a later run), they are given back, so the limit holds 120 MB again.
# (name, setup, statement that makes `r` of the name `n`)
KEYWORDS_TAKER = "class A:\n    def __init__(self, **k):\n        self.k = k\n    def m(self, **k):\n" \
    "        return k\n    def __init_subclass__(cls, **k):\n        cls.k = k\n" \
    "def f(**k):\n    return k\na = A()\n"
NAME_ROUTES = [
    ("namedtuple field", "import collections", "r = collections.namedtuple('T', [n])"),
    ("typing.NamedTuple field", "import typing", "r = typing.NamedTuple('T', [(n, int)])"),
    ("__slots__ entry", "", "r = type('T', (), {'__slots__': (n,)})"),
    ("type() namespace key", "", "r = type('T', (), {n: 1})"),
    ("make_dataclass field read back", "import dataclasses",
     "r = dataclasses.fields(dataclasses.make_dataclass('T', [n]))"),
    ("Enum member", "import enum", "r = enum.Enum('E', [n])"),
    *[(f"** key passed to {what}", KEYWORDS_TAKER + "import collections, functools", made)
      for what, made in [("a class", "r = A(**{n: 1})"), ("a bound method", "r = a.m(**{n: 1})"),
                         ("dict()", "r = dict(**{n: 1})"),
                         ("Counter()", "r = collections.Counter(**{n: 1})"),
                         ("OrderedDict()", "r = collections.OrderedDict(**{n: 1})"),
                         ("dict.update()", "r = {}; r.update(**{n: 1})"),
                         ("functools.partial", "r = functools.partial(f, **{n: 1}); r()"),
                         ("a partial", "r = functools.partial(f)(**{n: 1})"),
                         ("a class statement", "class r(A, **{n: 1}): pass")]],
]
NAME_PROGRAM = """
import json, time, quorvane
interp = quorvane.Interpreter(config=quorvane.Config(
    max_memory_bytes=150 * 10**6, max_execution_time=30 * {slowdown}))
# The work the run does, as the process's CPU time: a loaded machine that stalls the process
# does not lengthen it.
start = time.process_time()
r = interp.execute({source!r})
elapsed = time.process_time() - start
outcome = r.stdout if r.error is None else str(r.error)
again = interp.execute("xs = None\\nx = ['a' * 10**6 + str(i) for i in range(120)]\\n"
                       "print(len(x))")
print(json.dumps([outcome, elapsed, again.stdout or str(again.error)]))
"""
NAME_LOOP = "for i in range(300):\n    n = 'x' * 10**6 + str(i)\n"


@pytest.mark.parametrize("kept", [True, False], ids=["kept", "let go"])
@pytest.mark.parametrize("name, setup, made", NAME_ROUTES, ids=[c[0] for c in NAME_ROUTES])
def test_names_made_from_data_are_held_while_used(name, setup, made, kept):
    body = f"    {made}\n" + ("    xs.append(r)\n" if kept else "")
    source = f"{setup}\nxs = []\n{NAME_LOOP}{body}print('done')"
    proc = run_host_program(NAME_PROGRAM.format(source=source, slowdown=SLOWDOWN))
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcome, elapsed, again = json.loads(proc.stdout.splitlines()[-1])
    assert outcome.startswith("LimitExceeded: memory usage" if kept else "done\n"), outcome
    assert elapsed < 15 * SLOWDOWN
    assert again == "120\n", again


# Identifiers parsed from sources: each run brings a distinct 200 kB one, kept by the interpreter
# once its run starts. The account holds them and never passes the limit: once it is full, a
# source whose names do not fit is refused before it runs and gives them back, and a run that
# brings none still runs.
PARSED_NAMES_PROGRAM = """
import json, quorvane
interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=40 * 10**6))
outcomes, peak = set(), 0
for i in range(250):
    name = 'x' * 200_000 + str(i)
    source = {source!r}.replace('NAME', name)
    r = interp.execute(source)
    outcomes.add('done' if r.error is None else str(r.error).split(' (')[0])
    peak = max(peak, interp.accounted_bytes())
print(json.dumps([sorted(outcomes), peak, interp.execute("print(6 * 7)").stdout]))
"""


@pytest.mark.parametrize("source", ["def f():\n    NAME = 1\nf()", "NAME = 1\ndel NAME"],
                         ids=["local", "global"])
def test_parsed_identifiers_fill_the_account_only_to_its_limit(source):
    proc = run_host_program(PARSED_NAMES_PROGRAM.format(source=source))
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcomes, peak, again = json.loads(proc.stdout.splitlines()[-1])
    assert outcomes == ["LimitExceeded: memory usage", "done"], outcomes
    assert peak <= 40 * 10**6
    assert again == "42\n"


# Values nested 100,000 to 300,000 deep, then walked. Lists and tuples that differ in
# length at every level order by recursing at once, without an equality walk first.
LENGTHS = "x, y = [], [0]\nfor _ in range(100000):\n    x, y = [x, 0], [y, 0, 0]\n"
TYPES = "x = int\nfor _ in range(300000):\n    x = (x,)\n"
SLICES = "x = 0\nfor _ in range(300000):\n    x = slice(x)\n"
ORDERED = ("import collections\nx = collections.OrderedDict()\n"
           "for _ in range(300000):\n    x = collections.OrderedDict(k=x)\n")
COUNTERS = ("import collections\nx, y = collections.Counter(), collections.Counter(a=1)\n"
            "for _ in range(3000):\n    x, y = collections.Counter(k=x), collections.Counter(k=y)\n")
RAISED = {"max_recursion_depth": 1_000_000, "max_memory_bytes": 2**31}
IN_COMPARISON = "RecursionError: maximum recursion depth exceeded in comparison"
ORDERING_CONSUMERS = [
    ("most_common", "import collections\nprint(collections.Counter(a=x, b=y).most_common(1)[0][0])",
     "b\n"),
    ("heapify", "import heapq\nh = [y, x]\nheapq.heapify(h)\nprint(h[0] is x)", "True\n"),
    ("insort", "import bisect\nL = [x]\nbisect.insort(L, y)\nprint(L[1] is y)", "True\n"),
    ("min", "print(min(y, x) is x)", "True\n"),
    ("sort by key", "print(sorted([1, 0], key=lambda i: (x, y)[i]))", "[0, 1]\n"),
]
EXCEPTIONS = "x = ValueError(0)\nfor _ in range(30000):\n    x = ValueError(x)\n"
KEY_ERRORS = "x = KeyError(0)\nfor _ in range(30000):\n    x = KeyError(x)\n"
GETTERS = ("import operator\nx = 0\nfor _ in range(30000):\n"
           "    x = operator.itemgetter(x)\n")
# Each level holds the one below twice: a walk of its text visits 2**3000 levels.
OS_ERRORS = "x = 0\nfor _ in range(3000):\n    x = OSError(x, x)\n"
REPR_TOO_DEEP = "RecursionError: maximum recursion depth exceeded while getting the repr of an object"
STR_TOO_DEEP = "RecursionError: maximum recursion depth exceeded while getting the str of an object"
# (name, source, result under the default limits, result under RAISED)
NESTED_WALKS = [
    # Exceptions holding exceptions, under every text walk: each level of the walk counts.
    ("exception repr", EXCEPTIONS + "print(len(repr(x)), len('%r' % (x,)), len(f'{x!r}'))",
     REPR_TOO_DEEP, "360013 360013 360013\n"),
    ("exception str", EXCEPTIONS + "print(len(str(x)), len(format(x)), len('%s' % (x,)))",
     STR_TOO_DEEP, "1 1 1\n"),
    ("KeyError str", KEY_ERRORS + "print(len(str(x)))", REPR_TOO_DEEP, "300001\n"),
    ("exception in a list", EXCEPTIONS + "print(len(str([x])))", REPR_TOO_DEEP, "360015\n"),
    ("operator getter repr", GETTERS + "print(len(repr(x)))", REPR_TOO_DEEP, "630001\n"),
    ("exception holding the level below twice", OS_ERRORS + "print(len(str(x)))", STR_TOO_DEEP,
     "LimitExceeded: exceeded maximum of 10000000 operations"),
    ("uncaught exception's message", EXCEPTIONS + "raise ValueError(x)",
     "ValueError: <exception str() failed> (at line 4)", "ValueError: 0 (at line 4)"),
    # Consumers that order the lists of LENGTHS, each level a native one.
    *[(f"{name} of lists", LENGTHS + use, IN_COMPARISON, result)
      for name, use, result in ORDERING_CONSUMERS],
    ("ordering of lists", LENGTHS + "print(x < y)",
     "RecursionError: maximum recursion depth exceeded in comparison", "True\n"),
    ("sort of lists", LENGTHS + "print(sorted([y, x])[0] is x)",
     "RecursionError: maximum recursion depth exceeded in comparison", "True\n"),
    ("isinstance", TYPES + "print(isinstance(1, x), isinstance('', x))",
     "RecursionError: maximum recursion depth exceeded in __instancecheck__", "True False\n"),
    ("issubclass", TYPES + "print(issubclass(bool, x))",
     "RecursionError: maximum recursion depth exceeded in __subclasscheck__", "True\n"),
    ("slice repr", SLICES + "print(len(repr(x)))",
     "RecursionError: maximum recursion depth exceeded while getting the repr of an object",
     "5700001\n"),
]


@pytest.mark.parametrize("name, source, default, raised", NESTED_WALKS,
                         ids=[c[0] for c in NESTED_WALKS])
def test_nested_walk_ends_cleanly(name, source, default, raised):
    for config, expected in (({}, default), (RAISED, raised)):
        proc = run_host_program(PROGRAM.format(setup="TOOLS, VARIABLES = None, None",
                                               source=source, config=config))
        assert proc.returncode == 0, proc.stderr[-2000:]
        outcome, elapsed, again = json.loads(proc.stdout.splitlines()[-1])
        assert outcome.startswith(expected), outcome
        assert again == "42\n"


# Work that only the clock stops, each step long (a big result built, a deep container written
# or ordered): the run ends within a small margin of its time limit.
CLOCKED = {"max_execution_time": 1, "max_operations": 10**12, "max_memory_bytes": 2**31,
           "max_recursion_depth": 1_000_000}
DEEP_COUNTERS = ("import collections, copy\nx = collections.Counter()\n"
                 "for _ in range(300000):\n    x = collections.Counter(k=x)\n")
CHAIN_MAPS = ("import collections\nx = collections.ChainMap()\n"
              "for _ in range(300000):\n    x = collections.ChainMap({'k': x})\n")
CLOCKED_WORK = [
    ("building big strings", "for _ in range(10**9):\n    x = 'a' * 10**8"),
    # One big step that cannot be split is refused before it starts when the time left cannot
    # hold it.
    ("a Decimal quotient at a precision of 3 * 10**8",
     "import decimal\ndecimal.getcontext().prec = 3 * 10**8\nx = decimal.Decimal(1) / 7"),
    ("a SHAKE digest of 900 MB", "import hashlib\nx = hashlib.shake_256(b'').digest(9 * 10**8)"),
    ("a loop of long Decimal quotients",
     "import decimal\ndecimal.getcontext().prec = 2 * 10**5\nwhile True:\n    x = decimal.Decimal(1) / 7"),
    # Leaving 300,000 levels of a walk takes a while after its last check.
    ("copying deep Counters", DEEP_COUNTERS + "while True:\n    y = copy.deepcopy(x)"),
    ("ascii of a deep ChainMap", CHAIN_MAPS + "while True:\n    s = ascii([x])"),
    ("copying a deep OrderedDict", ORDERED + "import copy\nwhile True:\n    y = copy.deepcopy(x)"),
    # A str's items are made as they are stepped: many steps, few members. A set of a str
    # adds a character below U+0100 at its first place only, so its text holds others too.
    *[(f"{call} of {pairs} of a long str",
       f"import collections\ns = {text!r} * {10**8 // len(text.encode())}\nx = {call}({pairs})")
      for call, pairs, text in [("set", "s", "a\u20ac"), ("frozenset", "s", "a\u20ac"),
                                ("dict.fromkeys", "s", "ab"), ("collections.Counter", "s", "ab"),
                                ("dict", "zip(s, s)", "ab"), ("set", "zip(s, s)", "ab"),
                                ("collections.Counter", "zip(s, s)", "ab")]],
    ("counting deep tuples", "x, y = (), (0,)\nfor _ in range(300000):\n    x, y = (x,), (y,)\n"
     "while True:\n    n = [y].count(x)"),
    ("a generator of big strings", "def g():\n    while True:\n        yield 'a' * 10**8\n"
     "print(sum(map(len, g())))"),
    ("writing a deep OrderedDict", ORDERED + "while True:\n    s = repr(x)"),
    ("ordering deep Counters", COUNTERS + "print(x < y)"),
    # Templates of 34,000,000 fields: each field is a step.
    ("str.format of many fields", "x = ('{0}' * 34 * 10**6).format(1)"),
    ("str.format of a long attribute chain",
     "class A:\n    pass\na = A()\na.a = a\nx = ('{0' + '.a' * (5 * 10**7 - 3) + '}').format(a)"),
    ("% of many fields", "x = ('%(a)s' * 2 * 10**7) % {'a': 1}"),
    # Each attempt of a backtracking match runs with twice the last one's budget, no clock read
    # inside: the attempt the time left cannot hold is not begun.
    ("catastrophic backtracking", "import re\nx = re.fullmatch('(\\w+\\s?)*$', 'ab ' * 1000 + '!')"),
    # Leaving the calls destroys every slot of their frames: the deadline counts them.
    ("a recursion through frames of 30,000 parameters", WIDE_FRAMES + "g(0)"),
]


# The work done up to the end of the run, as the process's CPU time, which a loaded machine that
# stalls the process past the limit does not lengthen.
CPU_PROGRAM = PROGRAM.replace("time.monotonic()", "time.process_time()")


@pytest.mark.parametrize("name, source", CLOCKED_WORK, ids=[c[0] for c in CLOCKED_WORK])
def test_clocked_work_ends_on_time(name, source):
    proc = run_host_program(CPU_PROGRAM.format(setup="TOOLS, VARIABLES = None, None",
                                               source=source, config=CLOCKED))
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcome, elapsed, again = json.loads(proc.stdout.splitlines()[-1])
    assert outcome.startswith("LimitExceeded: execution time exceeded 1s"), outcome
    assert elapsed < 1 + 0.3 * SLOWDOWN
    assert again == "42\n"


# Text built in a buffer and then made into its result: the buffer and the result live together
# for a moment, and both are held against the limit, so resident memory at the peak stays near
# what the account allows. (name, setup, source, expected): the setup's values are made in a
# first run, the source's peak is read from VmHWM over the resident size before it.
TEXT_LIMIT = 64_000_000
HELD_TEXT_CASES = [
    ("repr of a long str", "s = 'a' * (28 * 10**6)", "x = repr(s)", "LimitExceeded: memory usage"),
    ("repr of a str that fits", "s = 'a' * (10 * 10**6)", "print(len(repr(s)))", "10000002\n"),
    ("str of a list of one long str", "s = ['a' * 10**6] * 40", "x = str(s)",
     "LimitExceeded: memory usage"),
    ("an f-string of two halves", "s = 'a' * (14 * 10**6)", "x = f'{s}{s}'",
     "LimitExceeded: memory usage"),
    ("an f-string with a conversion", "s = 'a' * (14 * 10**6)", "x = f'{s!r}{s}'",
     "LimitExceeded: memory usage"),
    ("%-formatting of a long str many times", "s = 'a' * (10 * 10**6)",
     "x = '%s' * 10 % ((s,) * 10)", "LimitExceeded: memory usage"),
    ("%-formatting with a width", "s = 'a' * (10 * 10**6)", "x = '%1s' * 10 % ((s,) * 10)",
     "LimitExceeded: memory usage"),
    ("%-formatting of bytes", "s = b'a' * (20 * 10**6)", "x = b'%s%s' % (s, s)",
     "LimitExceeded: memory usage"),
    ("str.format of a long str many times", "s = 'a' * (10 * 10**6)",
     "x = ('{}' * 10).format(*(s,) * 10)", "LimitExceeded: memory usage"),
    ("str.format with a literal template", "s = 'a' * (28 * 10**6)", "x = (s + '{}').format(1)",
     "LimitExceeded: memory usage"),
    ("format of a long str", "s = 'a' * (28 * 10**6)", "x = format(s, '>5')",
     "LimitExceeded: memory usage"),
    ("json.dumps of a long str", "import json\ns = 'a' * (28 * 10**6)", "x = json.dumps(s)",
     "LimitExceeded: memory usage"),
    ("str.replace of a long str", "s = 'ab' * (14 * 10**6)", "x = s.replace('a', 'c')",
     "LimitExceeded: memory usage"),
    ("str.center of a long str", "s = 'a' * (28 * 10**6)", "x = s.center(len(s) + 2)",
     "LimitExceeded: memory usage"),
    ("str.translate to long strs", "s = 'ab' * 1000", "x = s.translate({97: 'x' * 10**5})",
     "LimitExceeded: memory usage"),
    ("textwrap.indent of many lines", "import textwrap\ns = ('a' * 50 + '\\n') * (5 * 10**5)",
     "x = textwrap.indent(s, '  ')", "LimitExceeded: memory usage"),
    # The hex text is written straight into its str: the bytes and the text fit together, as in
    # CPython, and a longer text is refused.
    ("bytes.hex of long bytes", "s = b'a' * (20 * 10**6)", "print(len(s.hex()))", "40000000\n"),
    ("bytes.hex of longer bytes", "s = b'a' * (22 * 10**6)", "x = s.hex()",
     "LimitExceeded: memory usage"),
    # Texts copied into native fields: each copy is charged to the object that keeps it.
    ("a qualname copied into many classes", "s = 'a' * 10**6",
     "cs = [type('C', (), {'__qualname__': s}) for _ in range(100)]",
     "LimitExceeded: memory usage"),
    ("a module name copied into many classes", "s = 'a' * 10**6",
     "cs = [type('C', (), {'__module__': s}) for _ in range(100)]",
     "LimitExceeded: memory usage"),
    ("a qualname copied by functools.wraps", "def f(): pass\nf.__qualname__ = 'a' * 10**6",
     "import functools\nws = [functools.wraps(f)(lambda: 0) for _ in range(100)]",
     "LimitExceeded: memory usage"),
    ("attrgetter of a name of many dots", "import operator",
     "g = operator.attrgetter('.' * (3 * 10**6))", "LimitExceeded: memory usage"),
    ("folded tuples of long strs", "pass",
     "def f():\n    return [" + ", ".join(f"('a' * 4096,) * {k}" for k in range(56, 256))
     + "]\nprint(len(f()))", "200\n"),
]

# Runs the statement under a memory limit and measures the accounted bytes before it plus the
# resident memory it grew by at its peak: `r` and `peak` for the line that reports them.
PEAK_RUN = """
import json, re, quorvane
def status(field):
    for line in open('/proc/self/status'):
        if line.startswith(field):
            return int(line.split()[1]) * 1024
interp = quorvane.Interpreter(config=quorvane.Config(
    max_memory_bytes={limit}, max_execution_time={seconds}, max_operations=10**10))
assert interp.execute({setup!r}).error is None
held, resident = interp.accounted_bytes(), status('VmRSS')
with open('/proc/self/clear_refs', 'w') as f:
    f.write('5')
r = interp.execute({source!r})
peak = held + status('VmHWM') - resident
"""
HELD_TEXT_PROGRAM = PEAK_RUN.replace("{seconds}", "10") + """
outcome = r.stdout if r.error is None else str(r.error)
print(json.dumps([outcome, peak, interp.execute("print(6 * 7)").stdout]))
"""


@pytest.mark.parametrize("name, setup, source, expected", HELD_TEXT_CASES,
                         ids=[c[0] for c in HELD_TEXT_CASES])
def test_built_text_and_its_result_fit_the_limit_together(name, setup, source, expected):
    proc = run_host_program(HELD_TEXT_PROGRAM.format(limit=TEXT_LIMIT, setup=setup,
                                                     source=source))
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcome, peak, again = json.loads(proc.stdout.splitlines()[-1])
    assert outcome.startswith(expected), outcome
    if not SANITIZED:
        # The allocator's own pages and the interpreter's caches come on top of the account.
        assert peak < 1.1 * TEXT_LIMIT + 4 * 2**20, peak
    assert again == "42\n"


# Text and bytes built piece by piece: each buffer grows only as far as the account allows, so
# the refusal names a usage near the limit and resident memory stays near it too, the old block
# and the new held together while the text moves. (name, setup, source): the setup's values are
# made in a first run; each source fails at the memory limit. A row that grows its buffer one
# item per step of a generator carries a smaller limit of its own, so that it stays quick under
# the sanitizer too.
GROWN_LIMIT = 64_000_000
GROWN_TEXT_CASES = [
    ("re.sub of the empty pattern", "import re\ns = 'x' * 10**5", "x = re.sub('', s, 'a' * 1000)"),
    ("re.sub with a template of a group", "import re\ns = 'x' * 10**5",
     "x = re.sub('a', r'\\g<0>' + s, 'a' * 1000)"),
    ("re.subn with a callable", "import re\ns = 'x' * 10**5",
     "x = re.subn('a', lambda m: s, 'a' * 1000)"),
    ("Match.expand of many references", "import re\ns = 'a' * 10**5",
     "x = re.match('(a+)', s).expand(r'\\1' * 1000)"),
    ("repr of a list of lists", "s = list(range(10**5))", "x = repr([s] * 100)"),
    ("str of a list of dicts", "s = dict.fromkeys(range(10**5))", "x = str([s] * 100)"),
    ("str of a list of sets", "s = set(range(10**5))", "x = str([s] * 100)"),
    ("repr of deques", "import collections\ns = collections.deque(range(10**5))",
     "x = repr([s] * 100)"),
    ("repr of Counters", "import collections\ns = collections.Counter(range(10**5))",
     "x = repr([s] * 100)"),
    ("an f-string of a list", "s = list(range(10**5))", "x = f'{[s] * 100}'"),
    ("%-formatting of many long strs", "s = 'x' * 10**5", "x = '%s' * 1000 % ((s,) * 1000)"),
    ("str.format of many long strs", "s = 'x' * 10**5", "x = ('{}' * 1000).format(*(s,) * 1000)"),
    ("str.translate to a long str", "s = 'x' * 10**5", "x = ('a' * 1000).translate({97: s})"),
    ("json.dumps of a list of lists", "import json\ns = list(range(10**5))",
     "x = json.dumps([s] * 100)"),
    ("json.dumps of dicts with an indent", "import json\ns = {str(i): i for i in range(10**5)}",
     "x = json.dumps([s] * 100, indent=2)"),
    ("json.dumps of long non-ASCII strs", "import json\ns = '\\xe9' * 10**5",
     "x = json.dumps([s] * 100)"),
    ("a codec of escapes", "s = '\\xe9' * 8 * 10**6", "x = s.encode('unicode_escape')"),
    ("strftime of many directives", "import datetime\ns = datetime.date(2020, 1, 1)",
     "x = format(s, '%A' * 5 * 10**6)"),
    ("bytes of a long generator", "pass", "x = bytes(i % 256 for i in range(10**9))",
     GROWN_LIMIT // 8),
    ("bytearray grown by +=", "pass", "b = bytearray()\nfor _ in range(10**8):\n    b += b'x' * 1000"),
    ("bytearray grown by extend", "pass",
     "b = bytearray()\nfor _ in range(10**8):\n    b.extend(b'x' * 1000)"),
    ("list grown by append", "pass", "x = []\nfor i in range(10**8):\n    x.append(i)"),
    ("list grown by extend", "pass", "x = []\nx.extend(range(10**8))"),
    # Each class of a chain holds an MRO as long as the chain: their sum grows as its square.
    ("a chain of subclasses made by type()", "C = object",
     "for i in range(10**6):\n    C = type(f'C{i}', (C,), {})"),
    ("a chain of subclasses made by class statements", "class C:\n    pass",
     "for i in range(10**6):\n    class C(C):\n        pass"),
]

GROWN_TEXT_PROGRAM = PEAK_RUN.replace("{seconds}", "20") + """
outcome = str(r.error)
used = re.search(r'memory usage \\((\\d+) bytes\\)', outcome)
print(json.dumps([outcome, int(used.group(1)) if used else None, peak,
                  interp.execute("print(6 * 7)").stdout]))
"""


@pytest.mark.parametrize("name, setup, source, limit",
                         [(*c, GROWN_LIMIT)[:4] for c in GROWN_TEXT_CASES],
                         ids=[c[0] for c in GROWN_TEXT_CASES])
def test_grown_text_stays_near_the_limit(name, setup, source, limit):
    proc = run_host_program(GROWN_TEXT_PROGRAM.format(limit=limit, setup=setup, source=source))
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcome, used, peak, again = json.loads(proc.stdout.splitlines()[-1])
    assert outcome.startswith("LimitExceeded: memory usage"), outcome
    assert used < 1.1 * limit, used
    if not SANITIZED:
        # The allocator's own pages and the interpreter's caches come on top of the account.
        assert peak < 1.1 * limit + 4 * 2**20, peak
    assert again == "42\n"


def test_a_grown_stringio_stays_near_the_limit():
    # Its buffer moves to a larger block only when that block fits beside the old one, so the
    # refusal names the usage the move would have reached, and resident memory stays near the
    # limit.
    proc = run_host_program(GROWN_TEXT_PROGRAM.format(
        limit=GROWN_LIMIT, setup="import io\ns = io.StringIO()",
        source="while True:\n    s.write('x' * 1000)"))
    assert proc.returncode == 0, proc.stderr[-2000:]
    outcome, used, peak, again = json.loads(proc.stdout.splitlines()[-1])
    assert outcome.startswith("LimitExceeded: memory usage"), outcome
    assert GROWN_LIMIT < used < 2.2 * GROWN_LIMIT, used
    if not SANITIZED:
        assert peak < 1.1 * GROWN_LIMIT + 4 * 2**20, peak
    assert again == "42\n"
