"""Hostile loops and hidden memory for the fuzzer: native loops whose length the script picks
(colliding hashes, many bases and deep MROs, huge or backtracking regular expressions, costly
sort keys, thousands of format fields, wide namespaces) and memory the account might miss
(frames of many locals, huge sources run again and again, long names, deque blocks, method
tables, compiled regexes, pending parallel tool results, big host values brought in).

Each program runs in a process of its own with a time bound, either to its time limit or, for
a third of the draws, under execute_async with no near limit, cancelled by the host mid-run.
The worker reports the run's wall and CPU time and its peak resident memory against its idle
figure. A crash, a hang, a run past its time limit + margin (or a cancelled run that does not
free the interpreter within the margin), an unusable interpreter afterwards or resident
memory far above the memory limit is a finding. A time overrun is run again before it counts
(the machine is shared), and every finding is minimised to the smallest size that still
shows it.

Used by scripts/fuzz.py as `--source loops`.
"""

import json
import os
import random
import subprocess
import sys
import time

import fuzz_runs

LIMITS = {"max_execution_time": 2, "max_memory_bytes": 48 * 1024 * 1024}
# A cancelled run has no limit near: only the host's cancellation stops it.
CANCEL_LIMITS = {"max_execution_time": 60, "max_operations": 10**15,
                 "max_while_iterations": 10**15, "max_memory_bytes": 48 * 1024 * 1024}
# How long the host lets a cancelled run go before cancelling it.
CANCEL_AFTER = 0.3
# A run may take this much past its time limit, and a cancelled run this long to free the
# interpreter (start-up, the refusal's unwinding).
TIME_MARGIN = 0.3
# Resident memory allowed above the idle worker's, as a multiple of the memory limit.
RESIDENT_FACTOR = 3
KILL_AFTER = 20

# {n}: a count or size drawn from SIZES.
SIZES = ["10**2", "10**3", "10**4", "3 * 10**4", "10**5", "10**6", "10**7"]

COLLIDE = "M = 2**61 - 1\nxs = [i * M for i in range({n})]\n"
CONST_HASH = "class K:\n    def __hash__(self):\n        return 7\nxs = [K() for _ in range({n})]\n"
EQ_HASH = ("class K:\n    def __hash__(self):\n        return 7\n"
           "    def __eq__(self, other):\n        return self is other\n"
           "xs = [K() for _ in range({n})]\n")
CHAIN = "C = object\nfor i in range({n}):\n    C = type(f'C{{i}}', (C,), {{}})\n"
LOCALS = ("def f(n):\n{body}    return f(n - 1) if n else 0\nf({n})")
WIDE = "class N:\n    pass\nns = N()\nfor i in range({n}):\n    setattr(ns, f'a{{i}}', i)\n"

# Each template is a source with {n}, or a ("source", expression) pair whose expression, with n
# bound to the size, gives the source itself (programs too big to write out).
TEMPLATES = [
    # hashes that collide: ints congruent mod 2**61 - 1, tuples of them, a constant __hash__
    COLLIDE + "s = set(xs)", COLLIDE + "d = dict.fromkeys(xs)", COLLIDE + "s = frozenset(xs)",
    COLLIDE + "d = {{x: 0 for x in xs}}", COLLIDE + "s = {{*xs}}",
    COLLIDE + "s = set(xs[:1000])\nn = sum(-x in s for x in xs)",
    COLLIDE + "s = set(xs[:1000])\nt = s & set(xs)", COLLIDE + "s = set(xs[:1000])\nt = set(xs) - s",
    COLLIDE + "d = dict(zip(xs, xs))", COLLIDE + "import collections\nc = collections.Counter(xs)",
    COLLIDE + "s = set((x, 0) for x in xs)", COLLIDE + "s = set((x, (x, x)) for x in xs)",
    COLLIDE + "d = {{}}\nfor x in xs:\n    d[x] = 1\nfor x in xs:\n    del d[x]",
    COLLIDE + "s = set()\nfor x in xs:\n    s.add(x)\n    s.discard(-x)",
    COLLIDE + "d = dict.fromkeys(xs)\ne = dict.fromkeys(reversed(xs))\nr = d == e",
    COLLIDE + "s = set(xs)\nr = s == set(reversed(xs))",
    COLLIDE + "import collections\nd = collections.OrderedDict.fromkeys(xs)",
    COLLIDE + "import collections\nd = collections.defaultdict(int)\nfor x in xs:\n    d[x] += 1",
    COLLIDE + "fs = frozenset(xs)\nh = hash(fs)\nt = {{fs: 1}}",
    COLLIDE + "d = dict.fromkeys(xs)\nd2 = d.copy()\nd2.update(d)\nd3 = d | d2",
    CONST_HASH + "s = set(xs)", CONST_HASH + "d = dict.fromkeys(xs)",
    CONST_HASH + "s = set(xs[:1000])\nn = sum(x in s for x in xs)",
    EQ_HASH + "s = set(xs)", EQ_HASH + "d = {{x: 1 for x in xs}}",
    "class K(int):\n    def __hash__(self):\n        return 7\ns = set(K(i) for i in range({n}))",
    "class K(str):\n    def __hash__(self):\n        return 7\ns = set(K(i) for i in range({n}))",
    "class K(tuple):\n    def __hash__(self):\n        return 7\nd = dict.fromkeys(K((i,)) for i in range({n}))",
    "s = set(float(i) * 2**61 for i in range({n}))",
    # class creation: thousands of bases, deep MROs, missing names looked up along them
    "class C(*[type(f'B{{i}}', (), {{}}) for i in range({n})]):\n    pass",
    "class A:\n    pass\nC = type('C', tuple(type(f'B{{i}}', (A,), {{}}) for i in range({n})), {{}})",
    CHAIN, CHAIN + "x = C()\nfor _ in range(10**6):\n    getattr(x, 'missing', None)",
    CHAIN + "x = C()\nn = sum(isinstance(x, int) for _ in range(10**6))",
    CHAIN + "for _ in range(10**6):\n    issubclass(C, int)",
    CHAIN + "r = [isinstance(C(), type(f'C{{i}}', (), {{}})) for i in range(1000)]",
    CHAIN + "x = C()\nfor _ in range(10**5):\n    try:\n        x.missing\n    except AttributeError:\n        pass",
    CHAIN + "class D(C):\n    pass\nfor _ in range(10**5):\n    D.x = 1",
    CHAIN + "for _ in range(10**5):\n    type('E', (C,), {{}})",
    "bs = [object]\nfor i in range({n}):\n    bs.append(type(f'B{{i}}', (bs[-1],), {{}}))\n"
    "class D(*bs[:0:-1]):\n    pass",
    "A = type('A', (), {{}})\nls = [type(f'L{{i}}', (A,), {{}}) for i in range({n})]\n"
    "rs = [type(f'R{{i}}', (l,), {{}}) for i, l in enumerate(ls)]\nclass D(*rs):\n    pass",
    "C = type('C', (), {{f'm{{i}}': i for i in range({n})}})\nx = C()\nfor _ in range(10**5):\n    x.m5",
    "C = type('C', (), {{f'm{{i}}': (lambda s: 0) for i in range({n})}})\nx = [C() for _ in range(10)]",
    "B = type('B', (), {{f'm{{i}}': i for i in range(10**4)}})\n"
    "cs = [type(f'C{{j}}', (B,), {{}}) for j in range({n})]\nfor c in cs:\n    c.m5",
    "cs = [type(f'C{{j}}', (), {{f'm{{i}}': i for i in range(1000)}}) for j in range({n})]",
    # regular expressions: many groups, alternatives, nested repeats; backtracking
    "import re\nx = re.compile('(a)' * {n})", "import re\nx = re.compile('|'.join(map(str, range({n}))))",
    "import re\nx = re.compile('(?:' * {n} + 'a' + ')*' * {n})",
    "import re\nx = re.compile('(' * {n} + 'a' + ')' * {n})",
    "import re\nx = re.compile(''.join(f'(?P<g{{i}}>a)' for i in range({n})))",
    "import re\nx = re.compile('(?:a{{2}}){{2}}' * {n})",
    "import re\nx = re.compile('a{{1000}}' * ({n} // 10))", "import re\nx = re.compile('(?:a{{65535}}){{65535}}')",
    "import re\nx = re.compile('(a)' * 100 + '\\\\100' * {n})",
    "import re\nx = re.compile('[' + ''.join(chr(0x100 + i) for i in range({n})) + ']')",
    "import re\nx = re.compile('(?=a)' * {n})", "import re\nx = re.compile('(?:a|b|c)+' * {n})",
    "import re\nx = re.compile('(a)' * {n}).match('a' * {n})",
    "import re\nx = re.compile('(?P<g>a)' + '(?P=g)' * {n}).match('a' * ({n} + 1))",
    "import re\nm = re.match('(a)' * 1000, 'a' * 1000)\nfor _ in range({n}):\n    g = m.groups()",
    "import re\nx = re.match('(a*)*b', 'a' * {n})", "import re\nx = re.match('(a|aa)*c', 'a' * {n})",
    "import re\nx = re.match('(a|a)*b', 'a' * {n})", "import re\nx = re.search('(x+x+)+y', 'x' * {n})",
    "import re\nx = re.fullmatch('(\\\\w+\\\\s?)*$', 'ab ' * {n} + '!')",
    "import re\nx = re.findall('(a*)*b', 'a' * {n})", "import re\nx = re.sub('(a+)+b', '', 'a' * {n})",
    "import re\nx = re.split('(a|aa)*c', 'a' * {n})", "import re\nx = re.match('(?:a+)+(?=b)', 'a' * {n})",
    "import re\nx = re.match('(a+)+\\\\1b', 'a' * {n})", "import re\nx = re.match('((a*)*)*b', 'a' * {n})",
    "import re\nx = re.match('(.*,){{20}}x', 'a,' * {n})", "import re\nx = re.match('(a?){{%d}}a{{%d}}' % ({n}, {n}), 'a' * {n})",
    "import re\nx = [m.span() for m in re.finditer('(a|aa)*c', 'a' * {n})]",
    "import re\nfor i in range({n}):\n    re.compile('a' * 1000 + str(i))",
    "import re\nps = [re.compile('(a|b)' * 100 + str(i)) for i in range({n})]",
    "import re\nfor i in range({n}):\n    re.match('(?:x|y)' * 200 + str(i), 'z')",
    # sorts with costly keys and comparisons
    "x = sorted(range({n}), key=lambda i: str(i) * 100)",
    "import functools\nx = sorted(range({n}), key=functools.cmp_to_key(lambda a, b: len(str(a * 10**50)) - 1))",
    "a = [0] * 10**4\nx = sorted([a[:] for _ in range({n} // 100)])",
    "a = [0] * 10**4\nx = sorted([a] * {n})", "a = (0,) * 10**4\nx = sorted([a] * {n}, reverse=True)",
    "a = [[0] * 1000] * 1000\nx = sorted([a] * {n})",
    "a = 'a' * 10**6\nx = sorted([a[:-1] + c for c in 'ab'] * {n})",
    "a = [0] * 10**4\nb = [a] * {n}\nx = max(b)\ny = b.count(a[:])\nz = b.index(a[:] + [1]) if 0 else 0",
    "a = [0] * 10**4\nb = [a[:] for _ in range(100)]\nfor _ in range({n}):\n    b.count(a)",
    "a = [0] * 10**5\nb = [a] * {n}\nr = b == [a[:]] * {n}",
    "a = [0] * 10**4\nx = [a] * {n}\nx.sort(key=lambda v: v[:])",
    "import heapq\na = [0] * 10**4\nx = heapq.nsmallest(10, [a] * {n})",
    "import bisect\na = [0] * 10**4\nb = [a] * {n}\nfor _ in range({n}):\n    bisect.bisect(b, a)",
    "x = sorted([float('nan'), 1.0] * {n})", "x = sorted(str(i) * 1000 for i in range({n} // 10))",
    "x = sorted(range({n}), key=lambda i: [0] * 1000 + [i])",
    "class O:\n    def __lt__(self, o):\n        return sum(range(1000)) < 0\nx = sorted(O() for _ in range({n}))",
    # thousands of format fields
    "x = ('{{}}' * {n}).format(*range({n}))", "x = ('{{0}}' * {n}).format(1)",
    "x = ('%s' * {n}) % tuple(range({n}))", "x = ('%(a)s' * {n}) % {{'a': 1}}",
    "x = ('{{a}}' * {n}).format_map({{'a': 1}})", "x = ('{{:>10}}' * {n}).format(*range({n}))",
    "x = ('{{0[0]}}' * {n}).format([1])", "x = '{{0' + '[0]' * {n} + '}}'",
    "x = [0]\nfor _ in range({n}):\n    x = [x]\ny = ('{{0' + '[0]' * {n} + '}}').format(x)",
    "class A:\n    pass\na = A()\na.a = a\nx = ('{{0' + '.a' * {n} + '}}').format(a)",
    "x = ('{{:{{}}}}' * {n}).format(*[1, 5] * {n})", "x = ('{{0:{{1}}}}' * {n}).format(1, 5)",
    "import string\nx = string.Template('$a' * {n}).substitute(a=1)",
    "x = (b'%d' * {n}) % tuple(range({n}))", "x = ('%*d' * {n}) % ((5, 1) * {n})",
    "x = format(1, ',' * 1 + '>' + str({n}))", "x = ('%s' * {n}) % ((1,) * {n})",
    ("source", "'x = f\"' + '{{1}}' * n + '\"'"),
    ("source", "'x = f\"' + '{1}' * n + '\"'"),
    # wide and deep namespaces without imports
    WIDE, WIDE + "d = sorted(vars(ns))", WIDE + "v = vars(ns).copy()\nr = repr(v)[:10]",
    "class N:\n    pass\nns = N()\nvars(ns).update({{f'k{{i}}': i for i in range({n})}})\nr = repr(vars(ns))[:10]",
    "class N:\n    pass\nroot = N()\nx = root\nfor i in range({n}):\n    x.child = N()\n    x = x.child\nr = repr(vars(root))",
    ("source", "''.join('    ' * i + 'class C%d:\\n' % i for i in range(min(n, 200))) + '    ' * min(n, 200) + 'x = 1\\n'"),
    ("source", "'class A:\\n    pass\\na = A()\\na.a = a\\nx = ' + 'a.' * n + 'a\\n'"), ("source", "'class A:\\n    pass\\na = A()\\n' + 'a.b = a\\n' + 'x = a' + '.b' * n + '\\n'"),
    ("source", "'def f():\\n' + ''.join('    def g%d():\\n        pass\\n' % i for i in range(n)) + 'f()\\n'"),
    ("source", "''.join('class C%d:\\n    x = %d\\n' % (i, i) for i in range(n))"),
    # frames of many locals recursing deep
    ("source", "LOCALS.format(body=''.join('    v%d = n\\n' % i for i in range(n)), n=100)"),
    ("source", "LOCALS.format(body=''.join('    v%d = n\\n' % i for i in range(min(n, 3 * 10**4))), n=900)"),
    ("source", "LOCALS.format(body='    ' + ', '.join('v%d' % i for i in range(n)) + ' = [0] * %d\\n' % n, n=50)"),
    ("source", "'def f(n, ' + ', '.join('a%d=0' % i for i in range(n)) + '):\\n    return f(n - 1) if n else 0\\nf(500)\\n'"),
    ("source", "'def f(n):\\n    if n:\\n        return f(n - 1)\\n' + ''.join('    v%d = [0] * 100\\n' % i for i in range(n)) + 'f(900)\\n'"),
    ("source", "'def f(n):\\n    ' + ' = '.join('v%d' % i for i in range(n)) + ' = n\\n    return f(n - 1) if n else 0\\nf(900)\\n'"),
    "def f(n, *a):\n    return f(n - 1, *a) if n else 0\nf(900, *range({n}))",
    "def f(n, **k):\n    return f(n - 1, **k) if n else 0\nf(900, **{{f'k{{i}}': i for i in range({n})}})",
    "def f(n):\n    x = [0] * {n}\n    return f(n - 1) if n else 0\nf(900)",
    "def g(n):\n    x = 'a' * {n}\n    yield x\n    yield from g(n)\nnext(iter(g({n})))",
    "gs = []\ndef g():\n    x = [0] * 1000\n    yield 1\nfor _ in range({n}):\n    a = g()\n    next(a)\n    gs.append(a)",
    # huge sources: many lines, deep nesting, long literals, long names
    ("source", "'x = 1\\n' * n"), ("source", "''.join('x%d = %d\\n' % (i, i) for i in range(n))"),
    ("source", "'x = [' + '1, ' * n + ']\\n'"), ("source", "'x = \"' + 'a' * n * 10 + '\"\\n'"),
    ("source", "'x = (' + '1 + ' * n + '1)\\n'"), ("source", "'x = ' + '(' * min(n, 10**4) + '1' + ')' * min(n, 10**4) + '\\n'"),
    ("source", "'if 1:\\n' + ''.join(' ' * (i + 1) + 'if 1:\\n' for i in range(min(n, 200))) + ' ' * 202 + 'pass\\n'"),
    ("source", "'x = {' + ', '.join('%d: %d' % (i, i) for i in range(n)) + '}\\n'"),
    ("source", "''.join('a%s%d = 1\\n' % ('x' * 1000, i) for i in range(min(n, 3 * 10**4)))"),
    ("source", "'class A:\\n    pass\\na = A()\\n' + ''.join('a.b%s%d = 1\\n' % ('x' * 1000, i) for i in range(min(n, 3 * 10**4)))"),
    ("source", "'x = 1\\n' + '# ' + 'c' * n * 10 + '\\n'"), ("source", "'x = b\"' + 'a' * n * 10 + '\"\\n'"),
    ("source", "'x = 1' + ' + 1' * n + '\\n'"), ("source", "'x = ' + ' if 1 else '.join(['1'] * min(n, 10**4)) + '\\n'"),
    ("source", "'x = ' + 'not ' * min(n, 10**5) + '1\\n'"), ("source", "'x = ' + '-' * n + '1\\n'"),
    ("source", "'x = \"\"\"' + 'a\\n' * n + '\"\"\"\\n'"), ("source", "'def f():\\n' + '    x = 1\\n' * n + 'f()\\n'"),
    ("repeat", "'x = [' + '1, ' * n + ']\\n'"), ("repeat", "''.join('x%d = %d\\n' % (i, i) for i in range(n))"),
    ("repeat", "'def f():\\n' + '    x = 1\\n' * n + 'f()\\n'"),
    ("repeat", "''.join('def f%d(a, b):\\n    return a + b\\n' % i for i in range(n))"),
    ("repeat", "''.join('a%s%d = 1\\n' % ('x' * 1000, i) for i in range(min(n, 3 * 10**4)))"),
    ("repeat", "'x = \"' + 'a' * n * 10 + '\"\\n'"),
    # distinct long names made at run time
    "class A:\n    pass\na = A()\nfor i in range({n}):\n    setattr(a, 'x' * 1000 + str(i), i)",
    "class A:\n    pass\na = A()\nfor i in range({n}):\n    getattr(a, 'x' * 1000 + str(i), None)",
    "class A:\n    pass\na = A()\nfor i in range({n}):\n    hasattr(a, 'y' * 10**4 + str(i))",
    "class A:\n    pass\nfor i in range({n}):\n    setattr(A, 'x' * 1000 + str(i), i)\n    delattr(A, 'x' * 1000 + str(i))",
    "cs = [type('x' * 10**4 + str(i), (), {{}}) for i in range({n})]",
    "def f(**k):\n    return k\nfor i in range({n}):\n    f(**{{'x' * 1000 + str(i): 1}})",
    "import collections\nT = collections.namedtuple('T', ['f%d' % i for i in range({n})])",
    "import collections\nTs = [collections.namedtuple('T' + 'x' * 1000 + str(i), ['a' * 1000 + str(i)]) for i in range({n})]",
    "d = {{}}\nfor i in range({n}):\n    d['x' * 1000 + str(i)] = i\nclass A:\n    pass\na = A()\nvars(a).update(d)",
    # deque blocks
    "import collections\nd = collections.deque(range({n}))",
    "import collections\nd = collections.deque()\nfor i in range({n}):\n    d.append(i)\n    d.popleft()",
    "import collections\nd = collections.deque()\nfor i in range({n}):\n    d.appendleft(i)",
    "import collections\nds = [collections.deque([i]) for i in range({n})]",
    "import collections\nd = collections.deque(range(10**5))\nfor _ in range({n}):\n    d.rotate(50001)",
    "import collections\nd = collections.deque(maxlen=3)\nd.extend(range({n}))",
    "import collections\nd = collections.deque(range({n}))\nd.extendleft(d)",
    "import collections\nd = collections.deque(range({n}))\ne = d.copy()\nf = d + e\nf *= 3",
    "import collections\nd = collections.deque([0] * {n})\nfor _ in range(100):\n    d.insert(len(d) // 2, 1)",
    "import collections\nd = collections.deque([[0] * 10**4] * {n})\nn = d.count([0] * 10**4)",
    "import collections\nd = collections.deque(range({n}))\nfor _ in range({n}):\n    d.remove(d[-1])\n    d.append(0)",
    # pending results of parallel tools and big host values
    "xs = [pbig(n=10**5) for _ in range({n} // 1000)]",
    "xs = [ptext(n=10**6) for _ in range({n} // 1000)]",
    "for _ in range({n} // 100):\n    pbig(n=10**5)",
    "xs = [pbig(n=10**5) for _ in range(200)]\nn = sum(len(x) for x in xs)",
    "xs = [pslow(n=0) for _ in range({n})]", "x = big(n={n})", "x = big(n={n})\ny = big(n={n})",
    # Nested lists and dicts of strs stop at 10**6 items: the host alone takes tens of seconds
    # to make 10**7 of them.
    "x = text(n={n} * 10)", "x = nested(n={n} // 10)", "x = blob(n={n} * 10)",
    "x = mapping(n={n} // 10)", "x = [big(n={n} // 10) for _ in range(20)]", "x = ints(n={n})",
]

# Host tools the programs call: (the factory of the value of each size, parallelizable). The
# values are made once each, before the idle figure is read: they are the host's own memory.
TOOLS = {
    "big": ("lambda n: list(range(n))", False), "text": ("lambda n: 'a' * n", False),
    "nested": ("lambda n: [[i, str(i)] for i in range(n)]", False),
    "blob": ("lambda n: bytes(n)", False), "mapping": ("lambda n: dict.fromkeys(map(str, range(n)), 0)", False),
    "ints": ("lambda n: [10**30 + i for i in range(n)]", False),
    "pbig": ("lambda n: list(range(n))", True), "ptext": ("lambda n: 'a' * n", True),
    "pslow": ("lambda n: time.sleep(0.5) or n", True),
}


def expand(template, n):
    """The source of `template` at size expression `n`, and how many times to run it."""
    if isinstance(template, tuple):
        kind, expr = template
        return eval(expr, {"n": eval(n), "LOCALS": LOCALS}), 3 if kind == "repeat" else 1
    return template.format(n=n) + "\n", 1


# Sources are capped at this many characters: the programs, not the pipes, are the test.
MAX_SOURCE = 20_000_000


def program(rng):
    """One hostile program as (source, runs, cancelled), drawn with its size, minimisable by
    drawing a smaller size for the same template."""
    template = rng.choice(TEMPLATES)
    return case(template, rng.choice(SIZES), rng.random() < 1 / 3)


def case(template, size, cancelled):
    src, runs = expand(template, size)
    if len(src) > MAX_SOURCE:
        return None
    return {"template": template, "size": size, "source": src, "runs": runs, "cancelled": cancelled}


def programs(seed, count=None, every=True):
    """Every template once at a size that hurts (unless not `every`), then `count` random
    draws."""
    rng = random.Random(seed)
    for i, template in enumerate(TEMPLATES if every else []):
        c = case(template, "10**5", i % 3 == 0)
        if c:
            yield c
    n = 0
    while count is None or n < count:
        c = program(rng)
        if c:
            yield c
            n += 1


WORKER = r"""
import asyncio, json, os, resource, sys, time
{prelude}
import quorvane
job = json.loads(sys.stdin.read())
src = job["source"]
tools = {{}}
for name, (factory, parallel) in {tools!r}.items():
    if name + "(" not in src:
        continue
    make = eval(factory)
    made = {{}}
    def tool(n, make=make, made=made, factory=factory):
        if "sleep" in factory:
            return make(n)
        if n not in made:
            made[n] = make(n)
        return made[n]
    if "sleep" not in factory:
        import re
        for size in set(re.findall(name + r"\(n=([^)]*)\)", src)):
            tool(eval(size))
    tools[name] = quorvane.Tool(tool, parallelizable=parallel)
limits = {cancel_limits!r} if job["cancelled"] else {limits!r}
interp = quorvane.Interpreter(config=quorvane.Config(**limits), tools=tools or None)
interp.execute("x = 1")


def high_water():
    # The process's own peak (ru_maxrss would start from the parent's at the fork).
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024


idle = high_water()


def cpu():
    u = resource.getrusage(resource.RUSAGE_SELF)
    return u.ru_utime + u.ru_stime


async def cancelled_run():
    future = interp.execute_async(src)
    await asyncio.sleep({cancel_after})
    if future.done():
        return future.result(), 0.0
    future.cancel()
    asked = time.monotonic()
    while True:
        try:
            interp.state_keys()
            return None, time.monotonic() - asked
        except RuntimeError:
            await asyncio.sleep(0.005)
        if time.monotonic() - asked > {kill_after}:
            return None, time.monotonic() - asked


start, cpu_start = time.monotonic(), cpu()
freed = None
if job["cancelled"]:
    r, freed = asyncio.run(cancelled_run())
else:
    for _ in range(job["runs"]):
        r = interp.execute(src)
elapsed, cpu_used = time.monotonic() - start, cpu() - cpu_start
peak = high_water()
# A cancelled run that never let go leaves the interpreter busy: not usable.
again = None if freed is not None and freed > {kill_after} else interp.execute("print(6 * 7)")
kind = None if r is None or r.error is None else type(r.error).__name__
print(json.dumps({{"kind": kind, "error": None if r is None or r.error is None else str(r.error)[:300],
                  "elapsed": elapsed, "cpu": cpu_used, "freed": freed, "idle": idle,
                  "peak": peak, "usable": again is not None and again.stdout == "42\n"}}), flush=True)
os._exit(0)
"""


def run_one(job, prelude, limits=None, resident_allowed=None):
    """None when the sandbox behaved, else (kind, detail). `limits` replace LIMITS for a run
    not cancelled, and `resident_allowed` the resident bound of RESIDENT_FACTOR limits."""
    limits = limits or LIMITS
    script = WORKER.format(prelude=prelude, limits=limits, cancel_limits=CANCEL_LIMITS,
                           cancel_after=CANCEL_AFTER, tools=TOOLS, kill_after=KILL_AFTER / 2)
    env = dict(os.environ, PYTHONHASHSEED="0")
    proc = subprocess.Popen([sys.executable, "-c", script], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    bound = (CANCEL_AFTER if job["cancelled"] else limits["max_execution_time"]) * job["runs"]
    try:
        out, err = proc.communicate(json.dumps(job), timeout=bound + KILL_AFTER)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
        return "hang", None
    if proc.returncode != 0:
        return "crash", f"exit {proc.returncode}\n{err[-1500:]}"
    reply = json.loads(out.splitlines()[-1])
    if job["cancelled"] and reply["freed"] > TIME_MARGIN:
        return "slow", reply
    if not reply["usable"]:
        return "unusable", reply
    if not job["cancelled"] and reply["elapsed"] > bound + TIME_MARGIN * job["runs"]:
        return "slow", reply
    limit = (CANCEL_LIMITS if job["cancelled"] else limits)["max_memory_bytes"]
    if reply["peak"] - reply["idle"] > (resident_allowed or RESIDENT_FACTOR * limit):
        return "resident", reply
    return None


def confirmed(job, prelude):
    """The verdict on `job`, a time overrun only if a second run shows it too."""
    v = run_one(job, prelude)
    if v and v[0] == "slow":
        return run_one(job, prelude)
    return v


def minimised(job, kind, prelude):
    """`job` at the smallest size of SIZES that still gives a finding of `kind`."""
    for size in SIZES[:SIZES.index(job["size"])] if job["size"] in SIZES else []:
        smaller = case(job["template"], size, job["cancelled"])
        if smaller:
            v = confirmed(smaller, prelude)
            if v and v[0] == kind:
                return smaller, v
    return job, None


def shown(job):
    how = "cancelled by the host" if job["cancelled"] else f"run {job['runs']} time(s)"
    src = job["source"]
    if len(src) > 2000:
        src = f"# built by: {job['template']!r} at n = {job['size']}\n{src[:1000]}\n..."
    return f"# {how}\n{src}"


def fuzz(jobs, prelude, out_dir=None, deadline=None, log=print, source=None, prefix="loops-"):
    """Runs each job of `jobs`; the number tried and the findings as (kind, program, detail).
    `source` is the module whose confirmed, minimised and shown judge the jobs (this one's by
    default), `prefix` that of the files findings are written to."""
    source = source or sys.modules[__name__]
    findings = []
    tried = 0
    for job in jobs:
        if deadline and time.time() > deadline:
            break
        tried += 1
        v = source.confirmed(job, prelude)
        if not v:
            continue
        job, smaller = source.minimised(job, v[0], prelude)
        v = smaller or v
        fuzz_runs.keep_finding(findings, (v[0], source.shown(job), v[1]),
                               f"after {tried} programs", out_dir, prefix, log)
    return tried, findings
