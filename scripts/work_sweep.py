#!/usr/bin/env python3
"""Measures what one native call costs per operation it is charged: every builtin, method and
module function that takes a size or a long argument is called once on a large input, its
charge found as the smallest `max_operations` under which the call finishes, its time as the
best of a few runs. Each is measured twice, as a statement of its own and in the body of a loop
(compiled, with the fast paths of its comparisons and calls), and the dearer form counts. A call
dearer than FLAG_NS nanoseconds per charged operation buys, under an operation limit and no time
limit, far more time than the limit means to allow: it is flagged.

Each row is (name, setup, call): `setup` makes the data once, `call` is the one statement
measured (run again on the same data; it must leave the data as it found it).

Usage: work_sweep.py BUILD_DIR [NAME_PART...]   (rows whose name holds a given part)
Prints one line per row, the flagged rows marked, the worst figure last; exits 1 when a row is
flagged.
"""

import pathlib
import sys
import time

FLAG_NS = 10_000

S = "s = 'ab c,' * 250_000\n"  # a str of 10**6 characters
U = "u = 'é' * 10**6\n"
B = "b = b'ab c,' * 250_000\n"
BA = "ba = bytearray(b'ab c,' * 250_000)\n"
L = "xs = list(range(10**6))\n"
LS = "ws = [str(i) for i in range(10**5)]\n"
D = "d = {i: i for i in range(10**5)}\n"
ST = "st = set(range(10**5))\n"
BIG = "n = 7 ** 100_000\n"
# Pairs of equal large values that are distinct objects, for comparisons and hashing.
TEXTS = "a = 'ab c,' * 250_000\nb = a[:-1] + ','\nc = a[:-1] + '.'\n"
UTEXTS = "a = '\xe9,' * 500_000\nb = a[:-1] + ','\n"
BYTES2 = "a = b'ab c,' * 250_000\nb = a[:-1] + b','\nc = a[:-1] + b'.'\n"
# Needles as long as half the text they are sought in, found at its end or nowhere.
HALVES = "h = 'ab' * 250_000 + 'c' * 500_000\nk = 'c' * 499_999 + 'd'\nm = 'c' * 500_000\n"
BHALVES = HALVES.replace("'", "b'")
# Ints of 10**7 bits (the rows lift max_int_bits), equal and distinct objects.
HUGE = "n = 3 ** 6_300_000\nm = n + 0\n"
PREC = "import decimal\ndecimal.getcontext().prec = 10**5\nx = decimal.Decimal(2).sqrt()\n"
FRAC = "import fractions\nf = fractions.Fraction(3 ** 300_000, 7 ** 200_000)\ng = f + 0\n"

ROWS = [
    # str methods
    ("str.center", "", "r = 'x'.center(6 * 10**6)"),
    ("str.ljust", "", "r = 'x'.ljust(6 * 10**6, '-')"),
    ("str.rjust", "", "r = 'x'.rjust(6 * 10**6)"),
    ("str.zfill", "", "r = '1'.zfill(6 * 10**6)"),
    ("str.expandtabs", "t = '\\t' * 1000\n", "r = t.expandtabs(6000)"),
    ("str * n", "", "r = 'ab' * (3 * 10**6)"),
    ("str.split", S, "r = s.split(',')"),
    ("str.split()", S, "r = s.split()"),
    ("str.rsplit", S, "r = s.rsplit(',')"),
    ("str.splitlines", "s = 'a\\n' * 500_000\n", "r = s.splitlines()"),
    ("str.partition", S, "r = s.partition('zz')"),
    ("str.join", LS, "r = ','.join(ws * 10)"),
    ("str.replace", S, "r = s.replace(',', ';;')"),
    ("str.replace empty", "s = 'ab' * 10**5\n", "r = s.replace('', '-')"),
    ("str.count", S, "r = s.count('c')"),
    ("str.find", S, "r = s.find('zz')"),
    ("str.rfind", S, "r = s.rfind('zz')"),
    ("str.index", S, "r = s.index(',', 0)"),
    ("str in", S, "r = 'zz' in s"),
    ("str.startswith", S, "r = s.startswith(s)"),
    ("str ==", S + "t = s[:-1] + ','\n", "r = s == t"),
    ("str <", S + "t = s[:-1] + '.'\n", "r = s < t"),
    ("str.upper", S, "r = s.upper()"),
    ("str.lower", U, "r = u.lower()"),
    ("str.title", S, "r = s.title()"),
    ("str.swapcase", S, "r = s.swapcase()"),
    ("str.casefold", U, "r = u.casefold()"),
    ("str.capitalize", S, "r = s.capitalize()"),
    ("str.strip", "s = ' ' * 10**6 + 'a'\n", "r = s.strip()"),
    ("str.strip chars", "s = 'ab' * 500_000 + 'c'\n", "r = s.strip('ab')"),
    ("str.translate", S, "r = s.translate({97: 'xyz'})"),
    ("str.encode", U, "r = u.encode()"),
    ("str.encode utf-16", U, "r = u.encode('utf-16')"),
    ("str.isalnum", S, "r = s.isalnum()"),
    ("str.isidentifier", "s = 'a' * 10**6\n", "r = s.isidentifier()"),
    ("str.isprintable", U, "r = u.isprintable()"),
    ("str.format", "", "r = '{:>6000000}'.format(1)"),
    ("str %", "", "r = '%6000000d' % 1"),
    ("f-string width", "", "r = f'{1:6000000}'"),
    ("str slice", S, "r = s[::-1]"),
    ("str index walk", U, "r = u[500_000]"),
    ("str hash", "", "r = hash('q' * 10**6 + str(id(0)))"),
    ("str repr", U, "r = repr(u)"),
    ("str(list)", L, "r = str(xs)"),
    ("str reversed", S, "r = ''.join(reversed(s))"),
    ("str sorted", S, "r = sorted(s)"),
    ("str maketrans", "", "r = str.maketrans('a' * 10**5, 'b' * 10**5)"),
    # bytes and bytearray
    ("bytes.split", "b = b'a' * 10**6\n", "r = b.split(b'a')"),
    ("bytes.split()", B, "r = b.split()"),
    ("bytes.rsplit", B, "r = b.rsplit(b',')"),
    ("bytes.splitlines", "b = b'a\\n' * 500_000\n", "r = b.splitlines()"),
    ("bytes.center", "", "r = b'x'.center(6 * 10**6)"),
    ("bytes.ljust", "", "r = b'x'.ljust(6 * 10**6)"),
    ("bytes.zfill", "", "r = b'1'.zfill(6 * 10**6)"),
    ("bytes.expandtabs", "t = b'\\t' * 1000\n", "r = t.expandtabs(6000)"),
    ("bytes * n", "", "r = b'ab' * (3 * 10**6)"),
    ("bytes.join", "bs = [b'ab'] * 10**6\n", "r = b','.join(bs)"),
    ("bytes.replace", B, "r = b.replace(b',', b';;')"),
    ("bytes.count", B, "r = b.count(b'c')"),
    ("bytes.find", B, "r = b.find(b'zz')"),
    ("bytes.upper", B, "r = b.upper()"),
    ("bytes.title", B, "r = b.title()"),
    ("bytes.translate", B, "r = b.translate(bytes(range(256)[::-1]))"),
    ("bytes.strip", "b = b' ' * 10**6 + b'a'\n", "r = b.strip()"),
    ("bytes.hex", B, "r = b.hex()"),
    ("bytes.hex sep", B, "r = b.hex(':')"),
    ("bytes.fromhex", "h = 'ab' * 10**6\n", "r = bytes.fromhex(h)"),
    ("bytes.decode", "b = 'é'.encode() * 10**6\n", "r = b.decode()"),
    ("bytes.decode latin-1", B, "r = b.decode('latin-1')"),
    ("bytes.isalnum", B, "r = b.isalnum()"),
    ("bytes(n)", "", "r = bytes(6 * 10**6)"),
    ("bytes(list)", L, "r = bytes(x & 255 for x in range(0))"),
    ("bytes(range)", "", "r = bytes(range(256)) * 10**4"),
    ("bytes %", "", "r = b'%6000000d' % 1"),
    ("bytes repr", B, "r = repr(b)"),
    ("bytes ==", B + "c = b[:-1] + b','\n", "r = b == c"),
    ("bytes in", B, "r = b'zz' in b"),
    ("bytearray(n)", "", "r = bytearray(6 * 10**6)"),
    ("bytearray.extend", BA, "r = bytearray(); r.extend(ba)"),
    ("bytearray slice del", BA, "r = ba[:]; del r[::2]"),
    ("bytearray.reverse", BA, "ba.reverse()"),
    ("bytearray *=", "", "r = bytearray(b'ab'); r *= 3 * 10**6"),
    ("int.from_bytes", "b = b'\\xff' * 10**5\n", "r = int.from_bytes(b, 'big')"),
    ("int.to_bytes", BIG, "r = n.to_bytes(40_000, 'big')"),
    # lists and other sequences
    ("list * n", "", "r = [0] * 10**6"),
    ("list copy", L, "r = xs[:]"),
    ("list +", L, "r = xs + xs"),
    ("list(range)", "", "r = list(range(10**6))"),
    ("list.extend", L, "r = []; r.extend(xs)"),
    ("list.index", L, "r = xs.index(10**6 - 1)"),
    ("list.count", L, "r = xs.count(-1)"),
    ("list in", L, "r = -1 in xs"),
    ("list ==", L + "ys = xs[:]\n", "r = xs == ys"),
    ("list <", L + "ys = xs[:-1] + [0]\n", "r = xs < ys"),
    ("list.reverse", L, "xs.reverse()"),
    ("list.sort", L, "xs.sort()"),
    ("sorted", L, "r = sorted(xs)"),
    ("list.insert 0", L, "xs.insert(0, 1); del xs[0]"),
    ("list del slice", L, "r = xs[:]; del r[::2]"),
    ("list slice assign", L, "r = xs[:]; r[::2] = xs[::2]"),
    ("list.remove", L, "xs.append(-1); xs.remove(-1)"),
    ("list repr", L, "r = repr(xs)"),
    ("list hash tuple", L, "r = hash(tuple(xs))"),
    ("tuple(list)", L, "r = tuple(xs)"),
    ("tuple ==", L + "t = tuple(xs)\nu = tuple(xs)\n", "r = t == u"),
    ("tuple * n", "", "r = (0,) * 10**6"),
    ("list.clear", "", "r = [0] * 10**6; r.clear()"),
    ("reversed list", L, "r = list(reversed(xs))"),
    ("enumerate", L, "r = list(enumerate(xs))"),
    ("zip", L, "r = list(zip(xs, xs))"),
    ("map", L, "r = list(map(abs, xs))"),
    ("filter", L, "r = list(filter(None, xs))"),
    ("range in", "", "r = 10**6 in range(0, 10**7, 7)"),
    ("range list", "", "r = list(range(10**6))[::-1]"),
    # builtins over iterables
    ("sum", L, "r = sum(xs)"),
    ("sum floats", "fs = [0.5] * 10**6\n", "r = sum(fs)"),
    ("min", L, "r = min(xs)"),
    ("max key", L, "r = max(xs, key=abs)"),
    ("any", L, "r = any(x < 0 for x in xs)"),
    ("all", L, "r = all(xs)"),
    ("len", L, "r = len(xs)"),
    ("set(list)", L, "r = set(xs)"),
    ("frozenset", L, "r = frozenset(xs)"),
    ("dict.fromkeys", L, "r = dict.fromkeys(xs)"),
    ("dict(zip)", L, "r = dict(zip(xs, xs))"),
    ("int(str)", "t = '7' * 10**5\n", "r = int(t)"),
    ("str(int)", BIG, "r = str(n)"),
    ("hex(int)", BIG, "r = hex(n)"),
    ("format int ,", BIG, "r = format(n, ',')"),
    ("int * int", BIG, "r = n * n"),
    ("int // int", BIG + "m = 3 ** 50_000\n", "r = n // m"),
    ("pow mod", BIG, "r = pow(n, 65537, n + 2)"),
    ("int bit_count", BIG, "r = n.bit_count()"),
    ("float(str)", "t = '1' * 10**6\n", "r = float(t)"),
    ("repr float list", "fs = [0.1] * 10**5\n", "r = repr(fs)"),
    ("divmod", BIG, "r = divmod(n, 7)"),
    ("chr ord", "", "r = [chr(i) for i in range(0)]"),
    ("ascii", U, "r = ascii(u)"),
    ("eval literal", "", "r = [0] * 0"),
    # dicts and sets
    ("dict copy", D, "r = d.copy()"),
    ("dict ==", D + "e = dict(d)\n", "r = d == e"),
    ("dict repr", D, "r = repr(d)"),
    ("dict update", D, "r = {}; r.update(d)"),
    ("dict |", D, "r = d | d"),
    ("dict items list", D, "r = list(d.items())"),
    ("dict keys &", D, "r = d.keys() & d.keys()"),
    ("dict clear", D, "r = dict(d); r.clear()"),
    ("set copy", ST, "r = st.copy()"),
    ("set |", ST, "r = st | st"),
    ("set &", ST, "r = st & st"),
    ("set ^", ST, "r = st ^ set(range(1, 10**5 + 1))"),
    ("set ==", ST + "su = set(st)\n", "r = st == su"),
    ("set <=", ST, "r = st <= st"),
    ("set repr", ST, "r = repr(st)"),
    ("set isdisjoint", ST, "r = st.isdisjoint(range(-10**5, 0))"),
    ("sorted set", ST, "r = sorted(st)"),
    # modules
    ("json.dumps", L, "import json\nr = json.dumps(xs)"),
    ("json.dumps indent", LS, "import json\nr = json.dumps(ws, indent=4)"),
    ("json.loads", L + "import json\nj = json.dumps(xs)\n", "r = json.loads(j)"),
    ("json.loads str", "import json\nj = json.dumps('é' * 10**6)\n", "r = json.loads(j)"),
    ("re.findall", S, "import re\nr = re.findall(',', s)"),
    ("re.sub", S, "import re\nr = re.sub(',', ';', s)"),
    ("re.split", S, "import re\nr = re.split(',', s)"),
    ("re.search", S, "import re\nr = re.search('zz', s)"),
    ("re.escape", S, "import re\nr = re.escape(s)"),
    ("re.compile long", "p = 'a' * 10**5\n", "import re\nr = re.compile(p + str(1))"),
    ("base64.b64encode", B, "import base64\nr = base64.b64encode(b)"),
    ("base64.b64decode", B + "import base64\ne = base64.b64encode(b)\n", "r = base64.b64decode(e)"),
    ("base64.b85encode", B, "import base64\nr = base64.b85encode(b)"),
    ("base64.b32encode", B, "import base64\nr = base64.b32encode(b)"),
    ("base64.a85encode", B, "import base64\nr = base64.a85encode(b)"),
    ("base64.b16encode", B, "import base64\nr = base64.b16encode(b)"),
    ("hashlib.sha256", B, "import hashlib\nr = hashlib.sha256(b).hexdigest()"),
    ("hashlib.sha3_512", B, "import hashlib\nr = hashlib.sha3_512(b).hexdigest()"),
    ("hashlib.md5 update", B, "import hashlib\nh = hashlib.md5()\nh.update(b)"),
    ("hashlib.blake2b", B, "import hashlib\nr = hashlib.blake2b(b).digest()"),
    ("hashlib.pbkdf2", "", "import hashlib\nr = hashlib.pbkdf2_hmac('sha256', b'p', b's', 20000)"),
    ("hashlib.shake digest", "", "import hashlib\nr = hashlib.shake_256(b'x').digest(10**6)"),
    ("hashlib.shake hexdigest", "", "import hashlib\nr = hashlib.shake_128(b'x').hexdigest(10**6)"),
    ("textwrap.wrap", S, "import textwrap\nr = textwrap.wrap(s[:200000], 40)"),
    ("textwrap.fill", S, "import textwrap\nr = textwrap.fill(s[:200000], 40)"),
    ("textwrap.dedent", "t = '    a\\n' * 10**5\n", "import textwrap\nr = textwrap.dedent(t)"),
    ("textwrap.indent", "t = 'a\\n' * 10**5\n", "import textwrap\nr = textwrap.indent(t, '  ')"),
    ("textwrap.shorten", S, "import textwrap\nr = textwrap.shorten(s[:200000], 100)"),
    ("string.capwords", S, "import string\nr = string.capwords(s)"),
    ("string.Template", "t = '$a ' * 10**5\n", "import string\nr = string.Template(t).substitute(a=1)"),
    ("struct.pack", "", "import struct\nr = struct.pack('100000i', *range(100000))"),
    ("struct.unpack", "import struct\np = struct.pack('100000i', *range(100000))\n",
     "r = struct.unpack('100000i', p)"),
    ("struct.pack s", "", "import struct\nr = struct.pack('6000000s', b'')"),
    ("struct.calcsize", "", "import struct\nr = struct.calcsize('i' * 10**5)"),
    ("array frombytes", B, "import array\nr = array.array('b'); r.frombytes(b)"),
    ("array tobytes", B + "import array\na = array.array('b', b)\n", "r = a.tobytes()"),
    ("array * n", "", "import array\nr = array.array('d', [0.0]) * 10**6"),
    ("array tolist", B + "import array\na = array.array('b', b)\n", "r = a.tolist()"),
    ("array(list)", L, "import array\nr = array.array('q', xs)"),
    ("array byteswap", B + "import array\na = array.array('i', b)\n", "a.byteswap()"),
    ("io.StringIO", S, "import io\nr = io.StringIO(s).read()"),
    ("io.StringIO write", S, "import io\nf = io.StringIO()\nf.write(s)\nr = f.getvalue()"),
    ("io.StringIO readlines", "t = 'a\\n' * 500_000\n", "import io\nr = io.StringIO(t).readlines()"),
    ("io.BytesIO", B, "import io\nr = io.BytesIO(b).read()"),
    ("collections.Counter", L, "import collections\nr = collections.Counter(xs)"),
    ("Counter str", S, "import collections\nr = collections.Counter(s)"),
    ("Counter most_common", "import collections\nc = collections.Counter(range(10**5))\n",
     "r = c.most_common()"),
    ("deque(list)", L, "import collections\nr = collections.deque(xs)"),
    ("deque rotate", "import collections\ndq = collections.deque(range(10**6))\n", "dq.rotate(500_000)"),
    ("deque extend", L, "import collections\nr = collections.deque(); r.extend(xs)"),
    ("deque count", "import collections\ndq = collections.deque(range(10**6))\n", "r = dq.count(-1)"),
    ("deque repr", "import collections\ndq = collections.deque(range(10**6))\n", "r = repr(dq)"),
    ("OrderedDict", D, "import collections\nr = collections.OrderedDict(d)"),
    ("namedtuple", "", "import collections\nr = collections.namedtuple('T', ['f%d' % i for i in range(1000)])"),
    ("heapq.heapify", L, "import heapq\nr = xs[:]; heapq.heapify(r)"),
    ("heapq.nlargest", L, "import heapq\nr = heapq.nlargest(10, xs)"),
    ("heapq.merge", L, "import heapq\nr = list(heapq.merge(xs, xs))"),
    ("bisect.insort", L, "import bisect\nr = xs[:]; bisect.insort(r, 5)"),
    ("itertools.chain", L, "import itertools\nr = list(itertools.chain(xs, xs))"),
    ("itertools.product", "", "import itertools\nr = list(itertools.product(range(1000), repeat=2))"),
    ("itertools.permutations", "", "import itertools\nr = list(itertools.permutations(range(9)))"),
    ("itertools.combinations", "", "import itertools\nr = list(itertools.combinations(range(1000), 2))"),
    ("itertools.accumulate", L, "import itertools\nr = list(itertools.accumulate(xs))"),
    ("itertools.islice", L, "import itertools\nr = list(itertools.islice(xs, 0, None, 2))"),
    ("itertools.islice skip", "import itertools\n", "r = next(itertools.islice(itertools.count(), 10**7, None))"),
    ("itertools.repeat", "", "import itertools\nr = list(itertools.repeat(0, 10**6))"),
    ("itertools.tee", L, "import itertools\na, c = itertools.tee(xs)\nr = list(a)"),
    ("itertools.groupby", L, "import itertools\nr = [k for k, g in itertools.groupby(xs)]"),
    ("itertools.zip_longest", L, "import itertools\nr = list(itertools.zip_longest(xs, []))"),
    ("itertools.cycle", L, "import itertools\nc = itertools.cycle(xs)\nr = next(c)"),
    ("itertools.pairwise", L, "import itertools\nr = list(itertools.pairwise(xs))"),
    ("itertools.starmap", "ps = [(1, 2)] * 10**6\n", "import itertools\nr = list(itertools.starmap(max, ps))"),
    ("itertools.compress", L, "import itertools\nr = list(itertools.compress(xs, xs))"),
    ("functools.reduce", L, "import functools, operator\nr = functools.reduce(operator.add, xs)"),
    ("operator.itemgetter", L, "import operator\nr = list(map(operator.itemgetter(0), [[1]] * 10**6))"),
    ("math.prod", L, "import math\nr = math.prod(xs[1:10**4])"),
    ("math.fsum", "fs = [0.1] * 10**6\n", "import math\nr = math.fsum(fs)"),
    ("math.factorial", "", "import math\nr = math.factorial(20000)"),
    ("math.comb", "", "import math\nr = math.comb(40000, 20000)"),
    ("math.perm", "", "import math\nr = math.perm(20000, 10000)"),
    ("math.isqrt", BIG, "import math\nr = math.isqrt(n)"),
    ("math.gcd", BIG + "m = 5 ** 100_000\n", "import math\nr = math.gcd(n, m)"),
    ("math.lcm", "", "import math\nr = math.lcm(*range(1, 3000))"),
    ("math.dist", "p = [1.0] * 10**6\n", "import math\nr = math.dist(p, p)"),
    ("math.hypot", "p = [1.0] * 10**6\n", "import math\nr = math.hypot(*p)"),
    ("math.sumprod", "p = [1.0] * 10**6\n", "import math\nr = sum(map(float.__mul__, p, p))"),
    ("statistics.mean", L, "import statistics\nr = statistics.mean(xs)"),
    ("statistics.median", L, "import statistics\nr = statistics.median(xs)"),
    ("statistics.stdev", "fs = [float(i) for i in range(10**5)]\n", "import statistics\nr = statistics.stdev(fs)"),
    ("statistics.mode", L, "import statistics\nr = statistics.mode(xs)"),
    ("statistics.quantiles", L, "import statistics\nr = statistics.quantiles(xs, n=100)"),
    ("random.shuffle", L, "import random\nrandom.shuffle(xs)"),
    ("random.sample", L, "import random\nr = random.sample(xs, 10**5)"),
    ("random.choices", L, "import random\nr = random.choices(xs, k=10**5)"),
    ("random.randbytes", "", "import random\nr = random.randbytes(10**5)"),
    ("random.getrandbits", "", "import random\nr = random.getrandbits(10**6)"),
    ("decimal", "", "import decimal\ndecimal.getcontext().prec = 5000\nr = decimal.Decimal(2).sqrt()"),
    ("decimal str", "import decimal\nt = '1' * 10**5\n", "r = decimal.Decimal(t)"),
    ("fractions", "", "import fractions\nr = sum(fractions.Fraction(1, i) for i in range(1, 500))"),
    ("fractions str", "import fractions\nt = '1' * 10**5 + '/3'\n", "r = fractions.Fraction(t)"),
    ("copy.deepcopy", L, "import copy\nr = copy.deepcopy(xs)"),
    ("copy.copy", L, "import copy\nr = copy.copy(xs)"),
    ("datetime strftime", "import datetime\nd0 = datetime.date(2020, 1, 1)\nf = '%Y' * 10**5\n",
     "r = d0.strftime(f)"),
    ("calendar", "", "import calendar\nr = calendar.TextCalendar().formatyear(2024)"),
    ("enum", "", "import enum\nr = enum.Enum('E', ['m%d' % i for i in range(2000)])"),
    ("dataclass", "", "import dataclasses\nr = dataclasses.make_dataclass('D', ['f%d' % i for i in range(300)])"),
    # comparisons of every kind, both operands large and equal but for their last item
    *[(f"{kind} {op}", setup, f"r = a {op} b")
      for kind, setup in [
          ("str", TEXTS), ("str non-ASCII", UTEXTS), ("bytes", BYTES2),
          ("bytearray", BYTES2 + "a, b = bytearray(a), bytearray(b)\n"),
          ("memoryview", BYTES2 + "a, b = memoryview(a), memoryview(b)\n"),
          ("tuple of strs", TEXTS + "a, b = (a,) * 10, (b,) * 10\n"),
          ("list", L + "a, b = xs, xs[:]\n"), ("tuple", L + "a, b = tuple(xs), tuple(xs)\n"),
          ("list of strs", TEXTS + "a, b = [a] * 10, [b] * 10\n"),
          ("big int", HUGE + "a, b = n, m\n"), ("decimal", PREC + "a, b = x, x + 0\n"),
          ("fraction", FRAC + "a, b = f, g\n")]
      for op in ["==", "!=", "<", ">="]
      if kind != "memoryview" or op in ("==", "!=")],
    *[(f"{kind} ==", setup, "r = a == b")
      for kind, setup in [
          ("dict", D + "a, b = d, dict(d)\n"), ("set", ST + "a, b = st, set(st)\n"),
          ("frozenset", ST + "a, b = frozenset(st), frozenset(st)\n"),
          ("dict of strs", TEXTS + "a, b = {1: a}, {1: b}\n"),
          ("big int float", HUGE + "a, b = n, 1e300\n"),
          ("deque", L + "import collections\na, b = collections.deque(xs), collections.deque(xs)\n"),
          ("array", L + "import array\na, b = array.array('q', xs), array.array('q', xs)\n")]],
    ("str in list", TEXTS, "r = c in [a, b] * 10"),
    ("str list.index", TEXTS, "r = ([a] * 10 + [b]).index(b)"),
    ("str list.count", TEXTS, "r = ([a] * 10).count(b)"),
    ("str dict key", TEXTS, "r = {a: 1}.get(b)"),
    ("str set member", TEXTS, "r = b in {a}"),
    ("str sorted pair", TEXTS, "r = sorted([a, c, b])"),
    ("str max", TEXTS, "r = max([a, c, b])"),
    ("bytes in list", BYTES2, "r = c in [a, b] * 10"),
    ("big int in list", HUGE, "r = m in [n] * 10"),
    # hashing of every kind
    ("hash str", TEXTS, "r = hash(a[:-1] + 'x')"),
    ("hash bytes", BYTES2, "r = hash(a[:-1] + b'x')"),
    ("hash tuple of strs", TEXTS, "r = hash((a[:-1] + 'x',))"),
    ("hash big int", HUGE, "r = hash(n + 1)"),
    ("hash decimal", PREC, "r = hash(x + 1)"),
    ("hash fraction", FRAC, "r = hash(f + 1)"),
    ("hash frozenset", ST, "r = hash(frozenset(st))"),
    ("hash memoryview", BYTES2, "r = hash(memoryview(a[:-1] + b'x'))"),
    ("str dict of long keys", TEXTS, "r = {a[:-1] + 'x': 1}"),
    *[(f"hashlib.{algo}", B, f"import hashlib\nr = hashlib.{algo}(b).digest()")
      for algo in ["md5", "sha1", "sha224", "sha384", "sha512", "sha3_224", "sha3_256", "blake2s"]],
    ("hashlib.new", B, "import hashlib\nr = hashlib.new('sha256', b).digest()"),
    ("hashlib.copy hexdigest", B, "import hashlib\nh = hashlib.sha256(b)\nr = h.copy().hexdigest()"),
    ("hashlib.shake_256 long", "", "import hashlib\nr = hashlib.shake_256(b'').digest(10**7)"),
    ("hashlib.shake_128 hex long", "", "import hashlib\nr = hashlib.shake_128(b'').hexdigest(10**7)"),
    ("hashlib.pbkdf2 long key", B, "import hashlib\nr = hashlib.pbkdf2_hmac('sha1', b, b, 10)"),
    ("hashlib.blake2b key", B, "import hashlib\nr = hashlib.blake2b(b, key=b'k' * 64).digest()"),
    # str and bytes methods with both arguments large
    *[(f"{kind}.{call} both large", setup, f"r = h.{call}")
      for kind, setup in [("str", HALVES), ("bytes", BHALVES),
                          ("bytearray", BHALVES + "h = bytearray(h)\n")]
      for call in ["find(k)", "rfind(k)", "count(k)", "count(m)", "index(m)", "rindex(m)",
                   "startswith(m)", "endswith(m)", "replace(k, m)", "replace(m, k)", "split(k)",
                   "split(m)", "rsplit(m)", "partition(k)", "rpartition(m)", "strip(m)",
                   "lstrip(m)", "rstrip(m)", "removeprefix(m)", "removesuffix(m)",
                   "__contains__(k)", "__eq__(m)", "__lt__(m)", "__add__(m)"]],
    ("str.join both large", HALVES, "r = h.join([m, k])"),
    ("bytes.join both large", BHALVES, "r = h.join([m, k])"),
    ("str.translate long table", HALVES, "r = h.translate(str.maketrans(k[:256], m[:256]))"),
    ("str.maketrans long", HALVES, "r = str.maketrans(k, m)"),
    ("str.format long arg", HALVES, "r = '{}{}'.format(h, k)"),
    ("str % long args", HALVES, "r = '%s%s' % (h, k)"),
    ("f-string long args", HALVES, "r = f'{h}{k}'"),
    ("str.expandtabs long", "t = 'a\\t' * 500_000\n", "r = t.expandtabs(8)"),
    ("str.zfill long", HALVES, "r = h.zfill(2 * 10**6)"),
    ("str.encode ascii", HALVES, "r = h.encode('ascii')"),
    ("str.casefold long", HALVES, "r = h.casefold()"),
    ("str.istitle long", HALVES, "r = h.istitle()"),
    ("str.isdecimal long", "t = '1' * 10**6\n", "r = t.isdecimal()"),
    ("str.isspace long", "t = ' ' * 10**6\n", "r = t.isspace()"),
    ("bytes.removeprefix long", BHALVES, "r = h.removeprefix(h)"),
    ("bytes.fromhex spaced", "t = 'ab ' * 10**6\n", "r = bytes.fromhex(t)"),
    ("re.fullmatch long", HALVES, "import re\nr = re.fullmatch(k, m)"),
    ("re.search long", HALVES, "import re\nr = re.search(re.escape(k), h)"),
    # every numeric type at huge sizes and precisions
    ("big int +", HUGE, "r = n + m"),
    ("big int *", HUGE, "r = n * m"),
    ("big int //", HUGE, "r = (n * n) // m"),
    ("big int %", HUGE, "r = (n * n) % m"),
    ("big int divmod", HUGE, "r = divmod(n * n, m)"),
    ("big int **", "", "r = 3 ** 6_300_000"),
    ("big int <<", HUGE, "r = n << 10**7"),
    ("big int &", HUGE, "r = n & m"),
    ("big int ~", HUGE, "r = ~n"),
    ("big int abs", HUGE, "r = abs(-n)"),
    ("big int bool", HUGE, "r = bool(n)"),
    ("big int float", HUGE, "r = float(n >> 9_900_000)"),
    ("big int truediv", HUGE, "r = n / m"),
    ("big int str", HUGE, "r = str(n >> 9_600_000)"),
    ("big int bin", HUGE, "r = bin(n)"),
    ("big int oct", HUGE, "r = oct(n)"),
    ("big int to_bytes", HUGE, "r = n.to_bytes(1_300_000, 'big')"),
    ("big int from_bytes", HUGE + "t = n.to_bytes(1_300_000, 'little')\n",
     "r = int.from_bytes(t, 'little')"),
    ("big int pow mod", HUGE, "r = pow(n, 3, m + 2)"),
    ("big int math.isqrt", HUGE, "import math\nr = math.isqrt(n)"),
    ("big int math.gcd", HUGE, "import math\nr = math.gcd(n, m + 2)"),
    ("big int math.log", HUGE, "import math\nr = math.log(n)"),
    ("big int bit_length", HUGE, "r = n.bit_length()"),
    ("big int as_integer_ratio", HUGE, "r = n.as_integer_ratio()"),
    ("big int int(str)", "t = '7' * 10**6\n", "r = int(t)"),
    ("big int complex", HUGE, "r = complex(n >> 9_900_000)"),
    *[(f"decimal {name}", PREC, f"r = {call}")
      for name, call in [
          ("+", "x + x"), ("*", "x * x"), ("/", "x / 7"), ("//", "(x * 10**6) // 7"),
          ("%", "(x * 10**6) % 7"), ("sqrt", "x.sqrt()"), ("exp", "(x / 10**4).exp()"),
          ("ln", "x.ln()"), ("log10", "x.log10()"), ("** int", "x ** 3"),
          ("** frac", "x ** decimal.Decimal('0.5')"),
          ("quantize", "x.quantize(decimal.Decimal('1e-10'))"), ("str", "str(x)"),
          ("repr", "repr(x)"), ("format", "format(x, 'f')"),
          ("to_integral", "(x * 10**6).to_integral_value()"), ("int", "int(x * 10**4)"),
          ("float", "float(x)"), ("as_tuple", "x.as_tuple()"),
          ("from str", "decimal.Decimal(str(x))"), ("normalize", "x.normalize()"),
          ("fma", "x.fma(x, x)"), ("compare", "x.compare(x + 0)"), ("max", "max(x, x + 0)"),
          ("next_plus", "x.next_plus()"), ("remainder_near", "x.remainder_near(7)"),
          ("Decimal(1) / 7", "decimal.Decimal(1) / 7")]],
    *[(f"fraction {name}", FRAC, f"r = {call}")
      for name, call in [
          ("+", "f + g"), ("*", "f * g"), ("/", "f / g"), ("**", "f ** 3"), ("str", "str(f)"),
          ("float", "float(f)"), ("round", "round(f, 10)"),
          ("limit_denominator", "f.limit_denominator(10**6)"), ("floor", "f.__floor__()"),
          ("from str", "fractions.Fraction(str(f))")]],
    ("float ** big", "", "r = 1.0000001 ** (10**18)"),
    ("complex **", "", "r = (1 + 1j) ** 10**6"),
    ("math.factorial big", "", "import math\nr = math.factorial(200_000)"),
    ("math.comb big", "", "import math\nr = math.comb(400_000, 200_000)"),
    ("statistics.fmean big", "fs = [1.5] * 10**6\n", "import statistics\nr = statistics.fmean(fs)"),
    ("random.getrandbits big", "", "import random\nr = random.getrandbits(10**8)"),
    ("random.randrange big", HUGE, "import random\nr = random.randrange(n)"),
]


LIMITS = {"max_memory_bytes": 2**31, "max_int_bits": 10**9}


def finishes(source, limit):
    import quorvane
    config = quorvane.Config(max_operations=limit, **LIMITS)
    return quorvane.Interpreter(config=config).execute(source).error is None


def charged(source):
    """The operations `source` is charged: the smallest max_operations it finishes under, less
    one (the charge reaching the limit fails)."""
    high = 64
    while not finishes(source, high):
        high *= 4
    low = high // 4 if high > 64 else 1
    while low < high:
        middle = (low + high) // 2
        if finishes(source, middle):
            high = middle
        else:
            low = middle + 1
    return high - 1


def best_time(interp, source, runs=3):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        interp.execute(source)
        best = min(best, time.perf_counter() - start)
    return best


def in_loop(call):
    """`call` as the body of a loop of one pass, which the compiled form runs."""
    return "for _ in range(1):\n" + "".join("    " + line + "\n" for line in call.splitlines())


def measure(quorvane, setup, call, bare):
    """(seconds, operations) of `call` on the data `setup` made, less those of a bare binding in
    the same form."""
    free = quorvane.Config(max_operations=10**12, **LIMITS)
    interp = quorvane.Interpreter(config=free)
    r = interp.execute(setup + call)
    if r.error is not None:
        raise RuntimeError(str(r.error))
    # The bare run (its statement, its result's binding) is left out of both figures.
    best = best_time(interp, call) - best_time(interp, bare)
    # The statement after the call meets what the call charged at its check.
    ops = charged(setup + call + "\npass") - charged(setup + bare + "\npass")
    interp.execute("r = None")
    return max(best, 0.0), ops


def main():
    build = pathlib.Path(sys.argv[1]).resolve()
    # The build's own package tree, whatever an editable install redirects to.
    sys.meta_path[:] = [f for f in sys.meta_path if not type(f).__name__.startswith("ScikitBuild")]
    sys.path.insert(0, str(build / "pkg"))
    import quorvane
    parts = sys.argv[2:]
    rows = [r for r in ROWS if not parts or any(p in r[0] for p in parts)]
    worst, flagged = None, []
    for name, setup, call in rows:
        # Long digit strings are what some rows measure.
        setup = "import sys\nsys.set_int_max_str_digits(0)\n" + setup
        try:
            forms = [measure(quorvane, setup, call, "r = None"),
                     measure(quorvane, setup, in_loop(call), in_loop("r = None"))]
        except RuntimeError as e:
            print(f"{name:28} error {e}")
            continue
        best, ops = max(forms, key=lambda f: f[0] / max(f[1], 1))
        per = best * 1e9 / max(ops, 1)
        mark = " FLAG" if per > FLAG_NS else ""
        if mark:
            flagged.append(name)
        print(f"{name:28} {best * 1e3:9.2f} ms {ops:10} ops {per:12.0f} ns/op{mark}", flush=True)
        if worst is None or per > worst[1]:
            worst = (name, per)
    if worst:
        print(f"worst: {worst[0]} at {worst[1]:.0f} ns per operation; flagged: {flagged or 'none'}")
    return 1 if flagged else 0


if __name__ == "__main__":
    sys.exit(main())
