"""Hostile large-result requests for the fuzzer: calls of every builtin and module function that
builds a result, with counts and sizes far past the limits, and sessions of runs that keep
functions, pending tool answers and suspended generators across runs. Each program runs in a process of
its own with a time bound and reports its own peak resident memory (the kernel's high-water
mark) against its idle figure. A crash, a hang, a run past its time limit, an unusable interpreter afterwards
or resident memory far above the memory limit is a finding.

Used by scripts/fuzz.py as `--source results`.
"""

import json
import os
import random
import subprocess
import sys
import time

import fuzz_runs

LIMITS = {"max_execution_time": 2, "max_memory_bytes": 32 * 1024 * 1024}
# A run may take this much past its time limit (start-up, the refusal's unwinding).
TIME_MARGIN = 0.2
# Resident memory allowed above the idle worker's, as a multiple of the memory limit.
RESIDENT_FACTOR = 3
KILL_AFTER = 20

# {n}: a count or size, drawn from SIZES; {m}: a second one.
SIZES = ["10**3", "10**5", "10**6", "10**7", "10**8", "10**9", "10**12", "2**31", "2**62"]
TEMPLATES = [
    # str
    "x = 'ab'.center({n})", "x = 'ab'.ljust({n}, '*')", "x = 'ab'.rjust({n})",
    "x = '-1'.zfill({n})", "x = 'a\\tb'.expandtabs({n})", "x = ('\\t' * 10**4).expandtabs({n})",
    "x = ','.join(['a' * 1000] * ({n} // 1000))", "x = ''.join('ab' for _ in range({n}))",
    "x = 'ab' * {n}", "x = ('a' * 10**5).replace('a', 'b' * ({n} // 10**5))",
    "x = ('a' * 10**6).replace('', '-')", "x = 'abc'.translate({{97: 'x' * {n}}})",
    "x = ('a' * 10**6).translate({{97: 'xyz' * 100}})", "x = '{{:{n}}}'.format(1)",
    "x = '{{:>{n}}}'.format('a')", "x = '%{n}d' % 1", "x = '%.{n}f' % 1.5", "x = '%*s' % ({n}, 'a')",
    "x = format(1.5, '{n}.3f')", "x = f'{{1:{n}}}'", "x = ('\\n' * 10**6).splitlines()",
    "x = ('a ' * 10**6).split()", "x = (',' * 10**6).split(',')", "x = ('ab' * 10**6).partition('b')",
    "x = str([0] * ({n} // 100))", "x = repr('a' * 10**6) * 30", "x = 'é'.upper() * {n}",
    "x = ('ß' * 10**6).upper()", "x = ('a' * 10**6).title().swapcase().casefold()",
    "x = 'a'.encode() * {n}", "x = ('é' * 10**7).encode()", "x = ('é' * 10**6).encode('utf-32')",
    # bytes and bytearray
    "x = b'ab'.center({n})", "x = b'ab'.ljust({n})", "x = b'1'.zfill({n})",
    "x = b'a\\tb'.expandtabs({n})", "x = b','.join([b'a' * 1000] * ({n} // 1000))",
    "x = b'ab' * {n}", "x = bytearray(b'ab') * {n}", "x = (b'a' * 10**5).replace(b'a', b'b' * ({n} // 10**5))",
    "x = (b'a' * 10**6).replace(b'', b'-')", "x = b'%{n}d' % 1", "x = (b'\\n' * 10**6).splitlines()",
    "x = (b'a ' * 10**6).split()", "x = (b'a' * 10**6).hex(':')", "x = (b'a' * 10**7).hex()",
    "x = bytes.fromhex('00' * ({n} // 2))", "x = bytearray.fromhex('ab ' * 10**7)",
    "x = bytes({n})", "x = bytearray({n})", "x = bytes(range(256)) * ({n} // 256)",
    "b = bytearray()\nb.extend(bytes(10**6) for _ in range({n} // 10**6))",
    "x = bytearray(10**6)\nx *= {n} // 10**6", "x = (0).to_bytes({n}, 'big')",
    "x = (b'a' * 10**6).translate(bytes(256))", "x = memoryview(b'a' * 10**6).tolist()",
    # list and tuple
    "x = [0] * {n}", "x = [0, 1] * ({n} // 2)", "x = (0,) * {n}", "x = [[]] * {n}",
    "x = []\nx.extend(range({n}))", "x = [0]\nx *= {n}", "x = list(range({n}))",
    "x = tuple(range({n}))", "x = sorted(range({n}))", "x = sorted(range({n}), reverse=True)",
    "x = list(range({n}))[::2]", "x = list(reversed(range({n})))", "x = list(enumerate(range({n})))",
    "x = list(zip(range({n}), range({n})))", "x = list(map(abs, range({n})))",
    "x = [*range({n})]", "x = list('a' * 10**6)", "x = sum([[0] * 1000] * ({n} // 1000), [])",
    "x = [0] * 10**6\nx[::2] = range(5 * 10**5)\ny = x * ({n} // 10**6)",
    "x = list(range(10**6))\nx.insert(0, 1)\ny = x[::-1] * 10",
    "x = min(range({n}))", "x = max(range({n}))", "x = sum(range({n}))", "x = any(0 for _ in range({n}))",
    # dict and set
    "x = dict.fromkeys(range({n}))", "x = set(range({n}))", "x = frozenset(range({n}))",
    "x = dict(zip(range({n}), range({n})))", "x = {{i: i for i in range({n})}}",
    "x = dict.fromkeys('a' * {n})", "x = set('ab' * {n})", "x = dict(enumerate(range({n})))",
    "x = set(range(10**6)) | set(range(10**6, 2 * 10**6))",
    # random
    "import random\nx = random.sample(range({n}), {m})", "import random\nx = random.sample(range({n}), 10**7)",
    "import random\nx = random.choices([1, 2], k={n})", "import random\nx = random.choices(range(10), cum_weights=range(1, 11), k={n})",
    "import random\nx = list(range(10**6))\nrandom.shuffle(x)", "import random\nx = random.randbytes({n})",
    "import random\nx = random.getrandbits({n})", "import random\nx = random.Random(1).sample(range({n}), {m})",
    "import random\nx = random.sample(['a', 'b'], counts=[{n}, {m}], k=10)",
    "import random\nx = random.sample(['a', 'b'], counts=[{n}, 1], k={m})",
    # textwrap
    "import textwrap\nx = textwrap.indent('a\\n' * 1000, 'x' * ({n} // 1000))",
    "import textwrap\nx = textwrap.indent('a\\n' * ({n} // 2), '  ')",
    "import textwrap\nx = textwrap.fill('ab ' * ({n} // 3), width=5)",
    "import textwrap\nx = textwrap.wrap('ab ' * ({n} // 3), width=5)",
    "import textwrap\nx = textwrap.fill('a', width=10, initial_indent='x' * {n})",
    "import textwrap\nx = textwrap.wrap('a ' * 10**5, width=10, subsequent_indent='x' * ({n} // 10**5))",
    "import textwrap\nx = textwrap.dedent('  a\\n' * ({n} // 4))",
    "import textwrap\nx = textwrap.shorten('ab ' * ({n} // 3), width={m})",
    "import textwrap\nx = textwrap.shorten('ab ' * 10**5, width=10**9, placeholder='x' * {n})",
    "import textwrap\nx = textwrap.fill('a\\tb ' * 10**5, width=10, tabsize={n})",
    # itertools
    "import itertools\nx = list(itertools.repeat(0, {n}))", "import itertools\nx = list(itertools.repeat('ab', {n}))",
    "import itertools\nx = list(itertools.product(range(10), repeat={m}))",
    "import itertools\nx = list(itertools.product(range({n}), range({m})))",
    "import itertools\nx = list(itertools.permutations(range(20)))",
    "import itertools\nx = list(itertools.permutations(range({n}), 2))",
    "import itertools\nx = list(itertools.combinations(range(10**4), 3))",
    "import itertools\nx = list(itertools.combinations_with_replacement(range(10**3), 3))",
    "import itertools\nx = list(itertools.islice(itertools.count(), {n}))",
    "import itertools\nx = list(itertools.islice(itertools.cycle('ab'), {n}))",
    "import itertools\nx = list(itertools.chain.from_iterable(itertools.repeat('ab', {n})))",
    "import itertools\nx = list(itertools.accumulate(range({n})))",
    "import itertools\nx = list(itertools.zip_longest(range(3), range({n})))",
    "import itertools\nx = list(itertools.tee(range({n}), 1000)[0])",
    "import itertools\nx = [list(g) for k, g in itertools.groupby(range({n}))]",
    "import itertools\nx = list(itertools.pairwise(range({n})))",
    "import itertools\nx = list(itertools.starmap(pow, itertools.repeat((2, 3), {n})))",
    # string
    "import string\nx = string.capwords('ab ' * ({n} // 3))",
    "import string\nx = string.capwords('ab', 'x' * {n})",
    "import string\nx = string.Template('$a' * 10**5).substitute(a='x' * ({n} // 10**5))",
    "import string\nx = string.Template('$a' * 10**6).safe_substitute(a='xy')",
    "import string\nx = string.Formatter().format('{{:{n}}}', 1)",
    # base64
    "import base64\nx = base64.b64encode(b'a' * ({n} // 2))", "import base64\nx = base64.b32encode(b'a' * ({n} // 2))",
    "import base64\nx = base64.b16encode(b'a' * ({n} // 2))", "import base64\nx = base64.b85encode(b'a' * ({n} // 2))",
    "import base64\nx = base64.a85encode(b'a' * ({n} // 2), wrapcol=1)", "import base64\nx = base64.urlsafe_b64encode(b'a' * ({n} // 2))",
    "import base64\nx = base64.encodebytes(b'a' * ({n} // 2))", "import base64\nx = base64.b32hexencode(b'a' * ({n} // 2))",
    "import base64\nx = base64.b64decode(b'YWFh' * ({n} // 4))", "import base64\nx = base64.b32decode(b'MFQWC===' * ({n} // 8))",
    "import base64\nx = base64.b16decode(b'AA' * ({n} // 2))", "import base64\nx = base64.a85decode(b'z' * 10**7)",
    "import base64\nx = base64.b85decode(b'00000' * ({n} // 5))", "import base64\nx = base64.decodebytes(b'YWFh\\n' * ({n} // 5))",
    "import base64\nx = base64.a85encode(b'\\0' * 10**7, foldspaces=True, wrapcol=2, adobe=True)",
    # struct
    "import struct\nx = struct.pack('{n}s', b'')", "import struct\nx = struct.calcsize('{n}s')",
    "import struct\nx = struct.calcsize('{n}i{m}q')", "import struct\nx = struct.pack('{n}x')",
    "import struct\nx = struct.pack('1000000i', *range(10**6))",
    "import struct\nx = list(struct.iter_unpack('b', bytes(10**7)))",
    "import struct\nx = struct.unpack('{n}b', bytes(100))", "import struct\nx = struct.Struct('{n}p')",
    "import struct\nx = struct.pack('i' * 10**6, *range(10**6))",
    # array
    "import array\nx = array.array('i', [0]) * {n}", "import array\nx = array.array('d', [0.0, 1.0]) * ({n} // 2)",
    "import array\nx = array.array('b')\nx.frombytes(bytes(10**6) * ({n} // 10**6))",
    "import array\nx = array.array('q', range(10**6)).tobytes() * ({n} // 10**7)",
    "import array\nx = array.array('q', bytes(8 * 10**6)).tolist()", "import array\nx = array.array('b', bytes({n}))",
    "import array\nx = array.array('u', 'a' * 10**6) * ({n} // 10**6)", "import array\nx = array.array('i', range({n}))",
    "import array\nx = array.array('b', [0])\nx *= {n}", "import array\nx = array.array('b', [0])\nx.extend(range({n}))",
    # re
    "import re\nx = re.sub('', 'x' * ({n} // 10**6), 'a' * 10**6)", "import re\nx = re.sub('a', lambda m: 'xy' * 10**4, 'a' * 10**5)",
    "import re\nx = re.findall('', 'a' * {n})", "import re\nx = re.split('', 'a' * 10**7)",
    "import re\nx = re.escape('.' * 10**7)", "import re\nx = re.compile('a' * 10**6)",
    "import re\nx = re.sub('(a)', r'\\1' * 10**5, 'a' * 10**4)", "import re\nx = [m.group() for m in re.finditer('', 'a' * 10**7)]",
    "import re\nx = re.subn('a', 'bb', 'a' * 10**7)", "import re\nx = re.compile('(a)' * 10**5)",
    "import re\nfor i in range(10**5):\n    re.compile('a' * 100 + str(i))",
    "import re\nx = re.fullmatch('(a*)*b', 'a' * 10**5)",
    # json
    "import json\nx = json.dumps([[]] * 1000, indent={n})", "import json\nx = json.dumps([[[]]] * 10**6, indent=8)",
    "import json\nx = json.dumps(list(range(10**6)), indent=' ' * 100)", "import json\nx = json.dumps({{'a': 1}}, separators=(',', 'x' * {n}))",
    "import json\nx = json.dumps(['a' * 10**6] * 100)", "import json\nx = json.dumps('\\x00' * 10**7)",
    "import json\nx = json.loads('[' + '1,' * 10**7 + '1]')", "import json\nx = json.loads('\"' + '\\\\u0041' * 10**7 + '\"')",
    # statistics
    "import statistics\nx = statistics.mean(range({n}))", "import statistics\nx = statistics.median(range({n}))",
    "import statistics\nx = statistics.multimode('ab' * {n})", "import statistics\nx = statistics.quantiles(range({n}), n=10**6)",
    "import statistics\nx = statistics.pstdev(range({n}))", "import statistics\nx = statistics.mode(range({n}))",
    "import statistics\nx = statistics.fmean(range({n}))", "import statistics\nx = statistics.quantiles([1, 2], n={n})",
    "import statistics\nx = statistics.NormalDist(0, 1).samples({n})",
    # collections
    "import collections\nx = list(collections.Counter(a={n}).elements())", "import collections\nx = collections.deque([0]) * {n}",
    "import collections\nx = collections.deque(range({n}))", "import collections\nx = collections.deque([0])\nx *= {n}",
    "import collections\nx = collections.Counter(range(10**6)) + collections.Counter(range(10**6, 2 * 10**6))",
    "import collections\nx = collections.Counter('ab' * {n})", "import collections\nx = collections.Counter(a=1).most_common({n})",
    "import collections\nx = collections.deque(maxlen={n})\nx.extend(range({n}))",
    "import collections\nx = collections.OrderedDict.fromkeys(range({n}))",
    "import collections\nx = collections.defaultdict(list)\nfor i in range({n}):\n    x[i]",
    "import collections\nx = collections.UserList([0]) * {n}", "import collections\nx = collections.UserString('ab') * {n}",
    # hashlib
    "import hashlib\nx = hashlib.shake_128(b'').hexdigest({n})", "import hashlib\nx = hashlib.shake_256(b'').digest({n})",
    "import hashlib\nx = hashlib.sha256(b'a' * 10**7).hexdigest()",
    # math
    "import math\nx = math.comb({n}, {m})", "import math\nx = math.perm({n}, {m})", "import math\nx = math.factorial({n})",
    "import math\nx = math.comb(10**{m}, 10**5)", "import math\nx = math.lcm(*range(1, {n}))", "import math\nx = math.prod(range(1, {n}))",
    "import math\nx = math.isqrt(10**{n})", "import math\nx = math.gcd(*range({n}))",
    # datetime
    "import datetime\nx = datetime.date(2020, 1, 1).strftime('%Y' * ({n} // 4))",
    "import datetime\nx = datetime.datetime(2020, 1, 1).strftime('x' * {n})",
    "import datetime\nx = datetime.datetime(2020, 1, 1).isoformat('x' * 10)",
    "import datetime\nx = format(datetime.date(2020, 1, 1), '%A' * ({n} // 2))",
    "import datetime\nx = datetime.time(1).strftime('%f' * ({n} // 2))",
    # decimal
    "from decimal import Decimal\nx = Decimal('1e999999').to_eng_string()", "from decimal import Decimal\nx = str(Decimal('1e999999999'))",
    "from decimal import *\nsetcontext(Context(prec=10**6, Emax=MAX_EMAX))\nx = Decimal('1e999999999') + 1",
    "from decimal import *\nsetcontext(Context(prec=MAX_PREC, Emax=MAX_EMAX))\nx = Decimal('1e999999999') + 1",
    "from decimal import *\nsetcontext(Context(prec=MAX_PREC, Emax=MAX_EMAX))\nx = Decimal('1e999999999').quantize(Decimal('1'))",
    "from decimal import *\nsetcontext(Context(prec=MAX_PREC, Emax=MAX_EMAX))\nx = Decimal(2) ** {n}",
    "from decimal import *\nsetcontext(Context(prec=MAX_PREC, Emax=MAX_EMAX, Emin=MIN_EMIN))\nx = Decimal(1) / 3",
    "from decimal import *\nsetcontext(Context(prec=MAX_PREC, Emax=MAX_EMAX))\nx = Decimal(2).sqrt()",
    "from decimal import *\nsetcontext(Context(prec=MAX_PREC, Emax=MAX_EMAX))\nx = Decimal(7).exp()",
    "from decimal import *\nsetcontext(Context(prec=MAX_PREC, Emax=MAX_EMAX))\nx = Decimal('1e999999999').scaleb(10**9).to_integral_value()",
    "from decimal import *\nsetcontext(Context(prec=MAX_PREC, Emax=MAX_EMAX))\nx = int(Decimal('1e{n}'))",
    "from decimal import Decimal\nx = '{{:,.{n}f}}'.format(Decimal(1))", "from decimal import Decimal\nx = format(Decimal('1e999999'), 'f')",
    "from decimal import Decimal\nx = Decimal('1e999999').as_tuple()", "from decimal import Decimal\nx = float('1e308').as_integer_ratio()",
    "from fractions import Fraction\nx = str(Fraction(10**4000, 3) ** 100)",
    # other builders
    "x = str(10**4000) * ({n} // 4000)", "x = '{{:,}}'.format(10**4000) * 10**4", "x = list(range({n})).copy()",
    "x = 'a' * {n} + 'b'", "x = ['a' * 10**5 for _ in range({n} // 10**5)]", "x = bytes(range(256)).decode('latin-1') * ({n} // 256)",
    "x = ascii('é' * 10**7)", "x = repr(b'\\x00' * 10**7)", "x = repr(list(range(10**6)))", "x = repr({{i: i for i in range(10**6)}})",
    "x = divmod(10**{n}, 7)", "x = 'a'.join(map(str, range({n})))", "x = list(iter(range({n})))", "x = [*'ab' * {n}]",
    "import io\nx = io.StringIO()\nx.write('a' * 10**6)\nx.seek({n})\nx.write('b')",
    "import io\nx = io.BytesIO()\nx.seek({n})\nx.write(b'b')", "import io\nx = io.StringIO('a\\n' * 10**7).readlines()",
    "import copy\nx = copy.deepcopy([[0] * 1000] * ({n} // 1000))", "import heapq\nx = heapq.nlargest({n}, range(10**6))",
    "import operator\nx = operator.mul('ab', {n})", "import operator\nx = operator.concat([0] * 10**6, [1] * 10**6) * 10",
    "x = 'ab'.encode('utf-16') * {n}", "x = 'a'.ljust(10**7).split(' ')", "x = str(list(range(10**7)))",
    "x = chr(0x10000).encode('utf-8') * {n}", "x = (1).to_bytes({n}, 'little', signed=True)",
    "x = int('1' * 4000) * 1\ny = [x] * {n}",
    # consumers of a str's one-char items, and of other freshly made items
    "import collections\nx = collections.Counter('ab' * ({n} // 2))", "s = set()\ns.update('ab' * ({n} // 2))",
    "x = {{1}}.issuperset('ab' * ({n} // 2))", "x = {{1: 2}}.keys() | 'ab' * ({n} // 2)",
    "a, *b = 'ab' * ({n} // 2)", "a, *b = (i for i in range({n}))", "class C(*'ab' * ({n} // 2)):\n    pass",
    "x = ' '.join('ab' * ({n} // 2))", "x = sorted('ab' * ({n} // 2))", "x = tuple(zip('ab' * ({n} // 2)))",
    "import collections\nx = collections.deque('ab' * ({n} // 2))",
    "import statistics\nx = statistics.median('ab' * ({n} // 2))",
    "x = set(dict.fromkeys(range({n} // 10)).items())",
    "import json\nx = json.dumps({{'a': [[]] * 1000, 'b': [[]] * 1000}}, indent={n})",
    "import json\nx = json.dumps([[[[]]]] * 1000, indent=' ' * ({n} // 1000))",
    "class A:\n    pass\na = A()\nfor i in range(300):\n    setattr(a, 'x' * 10**6 + str(i), 1)",
    # text whose buffers outgrow the text: growth, temporaries, conversions between widths
    "x = ''.join(['a' * 10**6] * ({n} // 10**6))", "x = str(['a' * 10**6] * ({n} // 10**6))",
    "x = repr(('\\x00' * 10**6,) * ({n} // 10**6))", "x = ascii(['\\xe9' * 10**6] * ({n} // 10**6))",
    "x = ('\\u20ac' * ({n} // 10)).encode('utf-32')", "x = ('a' * ({n} // 10)).encode('utf-16')",
    "x = ('\\xe9' * ({n} // 10)).encode('ascii', 'xmlcharrefreplace')",
    "x = ('\\xe9' * ({n} // 10)).encode('ascii', 'backslashreplace')",
    "x = (b'\\xff' * ({n} // 10)).decode('utf-8', 'backslashreplace')",
    "x = (b'\\xff' * ({n} // 10)).decode('latin-1')", "x = (b'\\xff' * ({n} // 10)).decode('utf-8', 'replace')",
    "x = (b'\\0\\0\\0\\0' * ({n} // 40)).decode('utf-32')", "x = str(b'\\xff' * ({n} // 10))",
    "x = '%s%s' % ('a' * ({n} // 20), 'b' * ({n} // 20))", "x = '{{}}{{}}'.format('a' * ({n} // 20), 'b' * ({n} // 20))",
    "x = f\"{{'a' * ({n} // 20)}}{{'b' * ({n} // 20)}}\"", "x = '{{:>{{}}}}'.format('a' * 10**6, {n} // 10)",
    "x = ('a' * 10**6).center({n} // 10, '\\xe9')", "x = ('\\xe9' * ({n} // 10)).upper()",
    "x = ('\\xdf' * ({n} // 10)).casefold()", "x = ('a\\t' * ({n} // 10)).expandtabs(2)",
    "import json\nx = json.dumps({{str(i): 'a' * 10**5 for i in range({n} // 10**5)}})",
    "import json\nx = json.dumps(['\\xe9' * 10**6] * ({n} // 10**6), ensure_ascii=True)",
    "import textwrap\nx = textwrap.fill('abcd ' * ({n} // 50), width=10**6)",
    "x = str({{i: 'a' * 10**5 for i in range({n} // 10**5)}})", "x = ('a' * 10**6 + '\\n') * ({n} // 10**6)",
    # consumers that gather an iterable of unknown length
    "import collections, itertools\nx = collections.deque()\nx.extend(itertools.repeat(0, {n}))",
    "import collections, itertools\nx = collections.deque(itertools.count())",
    "import collections, itertools\nx = collections.deque()\nx.extendleft(itertools.repeat('a', {n}))",
    "import array, itertools\nx = array.array('b', itertools.repeat(0, {n}))",
    "import array, itertools\nx = array.array('d')\nx.extend(itertools.repeat(0.5, {n}))",
    "import array\nx = array.array('b', range({n}))", "import array\nx = array.array('q', range({n} // 10))",
    "import array\nx = array.array('u', 'a' * ({n} // 10))",
    "import math, itertools\nx = math.fsum(itertools.repeat(1.0, {n}))",
    "import math, itertools\nx = math.dist(list(itertools.repeat(1.0, {n} // 100)), list(itertools.repeat(2.0, {n} // 100)))",
    "import math\nx = math.dist(range({n}), range({n}))", "import math, itertools\nx = math.hypot(*itertools.repeat(1.0, {n} // 100))",
    "import math, itertools\nx = math.prod(itertools.repeat(1, {n}))",
    "import statistics, itertools\nx = statistics.mean(itertools.repeat(1, {n}))",
    "import statistics, itertools\nx = statistics.median(itertools.repeat(1, {n}))",
    "import statistics, itertools\nx = statistics.pstdev(itertools.repeat(1.0, {n}))",
    "import statistics, itertools\nx = statistics.fmean(itertools.repeat(1.0, {n}))",
    "import statistics, itertools\nx = statistics.geometric_mean(itertools.repeat(2.0, {n}))",
    "import statistics, itertools\nx = statistics.harmonic_mean(itertools.repeat(2.0, {n}))",
    "import statistics, itertools\nx = statistics.mode(itertools.repeat(2, {n}))",
    "import itertools\nd = {{}}\nd.update(zip(itertools.count(), itertools.repeat(0, {n})))",
    "import itertools\nd = dict(zip(itertools.count(), itertools.repeat(0, {n})))",
    "import itertools\nd = {{}}\nd.update(itertools.repeat((1, 2), {n}))",
    "import itertools\nx = bytes(itertools.repeat(1, {n}))", "import itertools\nx = bytearray(itertools.repeat(1, {n}))",
    "import itertools\nx = bytearray()\nx.extend(itertools.repeat(1, {n}))", "x = bytes(range(256)) * 1\ny = bytes(iter(x * ({n} // 256)))",
    "import itertools\nx = ''.join(itertools.repeat('a', {n}))", "import itertools\nx = b''.join(itertools.repeat(b'a', {n}))",
    "import itertools\nx = ''.join(map(str, itertools.repeat(1, {n})))", "import itertools\nx = sorted(itertools.repeat(0, {n}))",
    "import itertools\nx = tuple(itertools.repeat(0, {n}))", "import itertools\nx = frozenset(itertools.repeat(0, {n}))",
    "import heapq, itertools\nx = heapq.nsmallest(10, itertools.repeat(0, {n}))",
    "import itertools\nx = list(zip(*itertools.repeat((1,), {n} // 100)))",
    "import itertools\nx = max(itertools.repeat(0, {n}))", "import itertools\nx = sum(itertools.repeat(0, {n}))",
    "import collections, itertools\nx = collections.Counter(itertools.repeat(0, {n}))",
    "import collections, itertools\nx = collections.OrderedDict(zip(itertools.count(), itertools.repeat(0, {n})))",
    "import itertools\nx = list(itertools.chain(itertools.repeat(0, {n})))", "import itertools\nx = [*itertools.repeat(0, {n})]",
    "import itertools\nx = dict.fromkeys(itertools.count())", "import itertools\ns = set()\ns.update(itertools.count())",
    "import random, itertools\nx = random.choice(list(itertools.repeat(0, {n})))",
    "import itertools, struct\nx = struct.pack('{n}b', *itertools.repeat(0, {n}))",
    "def upto(n):\n    yield from range(n)\nx = []\nx.extend(upto({n}))", "x = []\nx += map(abs, range({n}))",
    "import datetime\nx = datetime.datetime.strptime('1' * ({n} // 10), '%Y')",
    "import datetime\nx = datetime.datetime.strptime('\xe9' * ({n} // 10), '\xe9' * ({n} // 10))",
    "import datetime\nx = datetime.datetime.strptime('2020', '%Y' * ({n} // 20))",
    "x = '%s' * 10**5 % (('a' * ({n} // 10**5),) * 10**5)", "x = '{{0}}' * 10**5\ny = x.format('a' * ({n} // 10**5))",
    "x = ('{{}}' * 10**4).format(*['a' * ({n} // 10**4)] * 10**4)", "x = '%(a)s' * 10**5 % {{'a': 'b' * ({n} // 10**5)}}",
    "x = b'%s' * 10**5 % ((b'a' * ({n} // 10**5),) * 10**5)", "import string\nx = string.Template('$a' * 10**5).substitute(a='b' * ({n} // 10**5))",
    "import re\nx = re.findall('a', '\xe9' * ({n} // 10))", "import re\nx = re.sub('\xe9', 'ab', '\xe9' * ({n} // 10))",

    "d = {{}}\nfor i in range(300):\n    d['x' * 10**6 + str(i)] = 1\ndef f(**k):\n    return k\nx = f(**d)",
]


# Sessions: one program run RUNS times in one Interpreter with a parallel tool `big(n=...)` that
# answers a str of n bytes after `delay` seconds, then the state exported. What a run keeps
# (functions, their trees and compiled bodies, pending answers arriving after it) must stay
# inside the memory limit; the export must wait no longer than the run's time; a limit met while
# the generators a run left are closed must be that run's error. {n}: a count or size; {d}: a
# delay. A program marked MUST_FAIL must not end any run without an error.
SESSION = "#session\n"
MUST_FAIL = "#must-fail\n"
SESSION_RUNS = 6
SESSION_SIZES = ["10**3", "10**5", "10**6", "5 * 10**6", "5 * 10**7"]
DELAYS = ["0", "0.05", "0.5", "3", "30"]
SESSION_TEMPLATES = [
    # functions kept from large sources: each run defines new ones under new names
    "src = ''.join(f'def f{{k}}_{{len(names)}}(x):\\n    return x * {{k}} + [x, x][0]\\n' for k in range({n} // 100 % 7000))\n"
    "names.append(1)\nexec_source = src",
    "fs.append([lambda x, k=k: x + k for k in range({n} // 100 % 30000)])",
    # pending answers held, dropped, used, gathered
    "xs.append([big(n={n}, delay={d}) for _ in range(10)])",
    "x = [big(n={n}, delay={d}) for _ in range(20)]",
    "y = [big(n={n}, delay={d}) for _ in range(5)]\nz = [len(v) for v in y]",
    "import asyncio\nasync def main():\n    return await asyncio.gather(*[big(n={n}, delay={d}) for _ in range(30)])\n"
    "try:\n    g = asyncio.run(main())\nexcept Exception as e:\n    g = e",
    # generators left suspended, whose close meets a limit
    MUST_FAIL + "def gen():\n    try:\n        yield 1\n    finally:\n        for _ in range(10**12):\n            pass\n"
    "gs = [gen() for _ in range(3)]\nfor g in gs:\n    next(g)",
    MUST_FAIL + "def gen():\n    try:\n        yield 1\n    except GeneratorExit:\n        s = 'a' * {n}\n"
    "        t = [s * 10**6]\n        raise\ngs = [gen() for _ in range(3)]\nfor g in gs:\n    next(g)",
]
SESSION_PRELUDE = "names, fs, xs = [], [], []\n"


def program(rng):
    """One hostile program: a template with counts drawn from SIZES, or a session."""
    if rng.random() < 0.2:
        return session(rng.choice(SESSION_TEMPLATES), rng.choice(SESSION_SIZES), rng.choice(DELAYS))
    template = rng.choice(TEMPLATES)
    return template.format(n=rng.choice(SIZES), m=rng.choice(SIZES[:6])) + "\n"


def session(template, n, d):
    return SESSION + template.format(n=n, d=d) + "\n"


def programs(seed, count=None):
    """Every template once at the sizes that hurt most, every session at its largest sizes and
    longest delay, then random draws."""
    rng = random.Random(seed)
    for template in TEMPLATES:
        yield template.format(n="10**9", m="10**5") + "\n"
    for template in SESSION_TEMPLATES:
        yield session(template, SESSION_SIZES[-1], DELAYS[-1])
    n = 0
    while count is None or n < count:
        yield program(rng)
        n += 1


WORKER = r"""
import json, resource, sys, time
{prelude}
import quorvane
config = quorvane.Config(**{limits!r})
interp = quorvane.Interpreter(config=config)
interp.execute("x = 1")
idle = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
start = time.monotonic()
r = interp.execute(sys.stdin.read())
elapsed = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
again = interp.execute("print(6 * 7)")
kind = None if r.error is None else type(r.error).__name__
print(json.dumps({{"kind": kind, "error": None if r.error is None else str(r.error)[:300],
                  "elapsed": elapsed, "idle": idle, "peak": peak, "usable": again.stdout == "42\n"}}))
"""


SESSION_WORKER = r"""
import json, sys, time
{prelude}
import quorvane
def big(n, delay):
    time.sleep(delay)
    return 'a' * n
config = quorvane.Config(**{limits!r})
interp = quorvane.Interpreter(config=config, tools={{"big": quorvane.Tool(big, parallelizable=True)}})
interp.execute({session_prelude!r})
idle = int([l for l in open("/proc/self/status") if l.startswith("VmRSS")][0].split()[1]) * 1024
src = sys.stdin.read()
must_fail = src.startswith({must_fail!r})
worst, over, succeeded = 0.0, 0, False
for _ in range({runs}):
    start = time.monotonic()
    r = interp.execute(src)
    if r.error is None and interp.get_variable("exec_source") is not None:
        r = interp.execute(interp.get_variable("exec_source"))
    worst = max(worst, time.monotonic() - start)
    succeeded = succeeded or r.error is None
    over = max(over, interp.accounted_bytes() - config.max_memory_bytes)
start = time.monotonic()
try:
    interp.export_state()
except Exception:
    pass
exported = time.monotonic() - start
def resident():
    for line in open("/proc/self/status"):
        if line.startswith("VmRSS"):
            return int(line.split()[1]) * 1024
time.sleep(0.5)
over = max(over, interp.accounted_bytes() - config.max_memory_bytes)
# What the state keeps once the calls are over: the host's tool makes its answers in memory of
# its own, which the peak would count and its allocator gives back a while after they are let go.
settled = time.monotonic() + 10
while resident() - idle > {allowed} and time.monotonic() < settled:
    time.sleep(0.1)
peak = resident()
again = interp.execute("print(6 * 7)")
print(json.dumps({{"elapsed": worst, "exported": exported, "over": over, "idle": idle,
                  "peak": peak, "usable": again.stdout == "42\n",
                  "reported": not (must_fail and succeeded)}}))
"""


def worker_reply(script, src, bound):
    """The reply a worker running `script` on `src` prints, or (kind, detail) when it hung past
    `bound` seconds or crashed."""
    env = dict(os.environ, PYTHONHASHSEED="0")
    proc = subprocess.Popen([sys.executable, "-c", script], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    try:
        out, err = proc.communicate(src, timeout=bound)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
        return "hang", None
    if proc.returncode != 0:
        return "crash", f"exit {proc.returncode}\n{err[-1500:]}"
    return json.loads(out.splitlines()[-1])


def run_session(src, prelude, limits=LIMITS):
    """None when the sandbox behaved over a session, else (kind, detail)."""
    script = SESSION_WORKER.format(prelude=prelude, limits=limits, runs=SESSION_RUNS,
                                   session_prelude=SESSION_PRELUDE, must_fail=SESSION + MUST_FAIL,
                                   allowed=RESIDENT_FACTOR * limits["max_memory_bytes"])
    bound = SESSION_RUNS * (limits["max_execution_time"] + TIME_MARGIN) + KILL_AFTER
    reply = worker_reply(script, src, bound)
    if isinstance(reply, tuple):
        return reply
    if not reply["usable"]:
        return "unusable", reply
    if not reply["reported"]:
        return "limit dropped", reply
    if reply["elapsed"] > limits["max_execution_time"] + TIME_MARGIN:
        return "slow", reply
    if reply["exported"] > limits["max_execution_time"] + TIME_MARGIN:
        return "export waits", reply
    if reply["over"] > 0:
        return "over the limit", reply
    if reply["peak"] - reply["idle"] > RESIDENT_FACTOR * limits["max_memory_bytes"]:
        return "resident", reply
    return None


def run_one(src, prelude, limits=LIMITS):
    """None when the sandbox behaved, else (kind, detail)."""
    if src.startswith(SESSION):
        return run_session(src, prelude, limits)
    script = WORKER.format(prelude=prelude, limits=limits)
    reply = worker_reply(script, src, limits["max_execution_time"] + KILL_AFTER)
    if isinstance(reply, tuple):
        return reply
    if not reply["usable"]:
        return "unusable", reply
    if reply["elapsed"] > limits["max_execution_time"] + TIME_MARGIN:
        return "slow", reply
    if reply["peak"] - reply["idle"] > RESIDENT_FACTOR * limits["max_memory_bytes"]:
        return "resident", reply
    return None


def fuzz(sources, prelude, out_dir=None, deadline=None, log=print):
    """Runs each program of `sources`; the number tried and the findings as (kind, program,
    detail)."""
    findings = []
    tried = 0
    for src in sources:
        if deadline and time.time() > deadline:
            break
        tried += 1
        v = run_one(src, prelude)
        if not v:
            continue
        fuzz_runs.keep_finding(findings, (v[0], src, v[1]), f"after {tried} programs",
                                 out_dir, "results-", log)
    return tried, findings

