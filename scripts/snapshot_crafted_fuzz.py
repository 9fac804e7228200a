"""Crafted-blob fuzzer of the state snapshot.

Takes real blobs (states of programs that make every record kind the snapshot writes) and, for
every member of every record kind met in them, imports copies with that member removed,
renamed, given a value of another JSON type, or given twice; then random combinations of such
edits. Each import runs in a worker process, a fresh Interpreter per blob: an accepted blob is
used (every variable printed, measured, iterated, called, compared) and exported again; a
refused one must fail with a documented error and leave the importing interpreter's state as it
was. A crash (a signal, or AddressSanitizer's report when the workers run under it) shows only
in the worker's process: its blob is saved and the worker is started again.

Usage: snapshot_crafted_fuzz.py [--minutes M] [--seed S] [--build BUILD_DIR] [--out DIR]
Workers (fuzz_runs.Worker) run as `sys.executable` in this process's environment: LD_PRELOAD
and ASAN_OPTIONS for a sanitizer build, as the Makefile's SANITIZED variables set them.
"""

import argparse
import base64
import json
import os
import pathlib
import random
import subprocess
import sys
import time

from fuzz_runs import Worker
from snapshot_fuzz import load_quorvane

# Seconds a worker gets for one blob (its import, use and export again) before it counts as
# hung; the uses stop at their own limits well before.
BLOB_TIMEOUT = 120

SOURCES = [
    """
import collections, datetime, decimal, fractions, dataclasses, enum, functools, operator, re, io
import random, calendar, typing
class Base:
    tag = 'b'
    __slots__ = ()
class Node:
    def __init__(self, n):
        self.n = n
        self.kids = [n]
    @property
    def twice(self):
        return self.n * 2
    @twice.setter
    def twice(self, v):
        self.n = v // 2
    @staticmethod
    def s(a=[1]):
        return a
    @classmethod
    def c(cls):
        return cls.__name__
    @functools.cached_property
    def lazy(self):
        return [self.n]
class Child(Node):
    def twice(self):
        return super().twice
@dataclasses.dataclass(frozen=True, order=True)
class P:
    x: int = 0
    y: list = dataclasses.field(default_factory=list, compare=False)
    z: dataclasses.InitVar[int] = 1
class Color(enum.Enum):
    RED = 1
    BLUE = 'b'
class Perm(enum.Flag):
    R = 1
    W = 2
class Num(enum.IntEnum):
    ONE = 1
class Bag(list):
    pass
class Err(ValueError):
    pass
Pt = collections.namedtuple('Pt', 'x y', defaults=[0])
class NT(typing.NamedTuple):
    a: int
    b: str = 'q'
T = typing.TypeVar('T')
class Box(typing.Generic[T]):
    pass
def outer(k=3, *rest, kw=[1], **more):
    v = [k]
    def inner(a, /, b=2, *, c=v):
        nonlocal v
        v = v + [a]
        return v, a, b, c
    return inner
inner = outer()
lam = lambda x, y=1: x + y
async def co(x, *, y=2):
    return x
pending_co = co(1, y=3)
def gen():
    yield 1
g = gen()
made = [Node(1), Child(2), P(1, [2]), Color.RED, Perm.R | Perm.W, Num.ONE, Bag([1]), Pt(1),
        NT(1), Box(), Err('e', 2)]
data = {'a': [1, 2.5, 2**80, -0.0, None], (1, 'k'): {3, 4}, 0.5: b'\\x00', frozenset({1}): 1j}
when = [datetime.date(2024, 1, 2), datetime.datetime(2024, 1, 2, 3, 4, 5, 6,
        tzinfo=datetime.timezone(datetime.timedelta(hours=2), 'X')), datetime.time(1, 2, fold=1),
        datetime.timedelta(days=-1, seconds=5), datetime.timezone.utc]
nums = [decimal.Decimal('1.50'), decimal.Decimal('-Inf'), fractions.Fraction(1, 3), 1 + 2j]
cols = [collections.deque([1, 2], maxlen=3), collections.defaultdict(list, {'k': [1]}),
        collections.Counter('aab'), collections.OrderedDict(a=1), collections.ChainMap({1: 2}),
        bytearray(b'ab'), memoryview(b'xy'), range(1, 9, 2), slice(1, None, -1)]
views = [data.keys(), data.values(), data.items()]
calls = [Node(4).twice, Node.c, [1].append, operator.itemgetter(0), operator.attrgetter('n'),
         operator.methodcaller('s', 1), functools.partial(max, 1, key=abs), Node.s, len, int,
         Color, print]
@functools.lru_cache(maxsize=4)
def cached(n):
    return n
cached(2)
@functools.singledispatch
def show(x):
    return 'obj'
@show.register(int)
def _(x):
    return 'int'
def deco(f):
    @functools.wraps(f)
    def w(*a):
        return f(*a)
    return w
@deco
def wrapped(x):
    '''doc'''
    return x
pat = re.compile(r'(?P<w>a+)(b)?', re.I)
found = pat.match('AAx')
buf = io.StringIO('hello')
buf.read(2)
try:
    try:
        1 / 0
    except Exception as e:
        raise KeyError('k') from e
except Exception as x:
    x.add_note('n')
    chained = x
group = ExceptionGroup('g', [ValueError(1), TypeError(2)])
it = iter([1, 2, 3])
next(it)
zipped = zip([1], 'a')
mapped = map(abs, [-1])
acc = __import__('itertools').accumulate([1, 2])
class Sup(Node):
    def get(self):
        return super()
sup = Sup(1).get()
random.seed(3)
random.random()
decimal.getcontext().prec = 6
calendar.setfirstweekday(2)
shared = [1]
twice_shared = [shared, shared, {'s': shared}]
""",
    """
import datetime, dataclasses
class TZ(datetime.tzinfo):
    def __init__(self, h):
        self.h = h
    def utcoffset(self, d):
        return datetime.timedelta(hours=self.h)
    def tzname(self, d):
        return 'TZ'
    def dst(self, d):
        return None
d = datetime.datetime(2024, 5, 6, 7, tzinfo=TZ(3))
t = datetime.time(4, tzinfo=TZ(-2))
@dataclasses.dataclass
class Item:
    name: str
    qty: int = 1
    tags: list = dataclasses.field(default_factory=list)
items = [Item('a'), Item('b', 2, ['x'])]
class Meta(type):
    pass
class WithMeta(metaclass=Meta):
    pass
def mk(k):
    def f(x):
        return x * k
    return f
fs = [mk(i) for i in range(3)]
""",
    """
import array, hashlib, itertools, string, operator, functools, collections
digest = hashlib.sha256(b'abc')
tpl = string.Template('$a and ${b}')
arr = array.array('i', [1, 2, 3])
lazies = [itertools.count(3, 2), itertools.cycle('ab'), itertools.islice(range(9), 2, None),
          itertools.chain([1], [2]), itertools.product('ab', repeat=2), enumerate('xy', 1),
          reversed([1, 2]), filter(None, [0, 1])]
next(lazies[0])
grouped = itertools.groupby('aabbc')
async def agen():
    yield 1
ag = agen()
class A:
    def who(self):
        return 'a'
class B(A):
    def who(self):
        return super().who()
    @classmethod
    def make(cls):
        return cls()
sc = super(B, B)
methods = [str.upper, B.make, B().who, dict.fromkeys, int.from_bytes]
err = ValueError('v')
note = err.add_note
ns = [A, B.who, A.who]
frozen = frozenset({(1, 2), 'x'})
nested = [[[[1]]], {'k': {'j': (1, [2])}}]
getters = [operator.itemgetter(1, 2), operator.attrgetter('a.b')]
dd = collections.defaultdict(lambda: 5)
dd['z']
part = functools.partial(B.make)
""",
]

# Ends in the worker: a rough use of every variable, each operation on its own.
PROBE = """
import copy, itertools
def _probe(x):
    out = []
    for f in (repr, str, len, bool, hash, type, vars, dir, copy.copy, copy.deepcopy,
              lambda v: list(itertools.islice(iter(v), 20)), lambda v: v == v, lambda v: v < v,
              lambda v: v[0], lambda v: v(), lambda v: v(1), lambda v: [getattr(v, a, None)
              for a in dir(v)[:30]], lambda v: v.__class__.__mro__, lambda v: v.send(None),
              lambda v: next(v), lambda v: v + v, lambda v: -v, lambda v: v.x, lambda v: v.n,
              lambda v: {v: 1}, lambda v: v.__dict__, lambda v: v._fields, lambda v: v.twice):
        try:
            out.append(repr(f(x))[:20])
        except BaseException as e:
            out.append(type(e).__name__)
    return out
"""


def documented_errors(quorvane):
    return (quorvane.SandboxRuntimeError, quorvane.SecurityError, quorvane.StateFormatError,
            quorvane.LimitExceededError)


def config(quorvane):
    return quorvane.Config(max_memory_bytes=64_000_000, max_operations=2_000_000,
                           max_execution_time=5.0)


# ---- the worker: imports blobs read from stdin, one JSON line each (base64 text) ----

def worker(build):
    quorvane = load_quorvane(build)
    errors = documented_errors(quorvane)
    for line in sys.stdin:
        blob = base64.b64decode(json.loads(line))
        target = quorvane.Interpreter(config=config(quorvane))
        target.execute("keep = [1, 'k']")
        verdict = "refused"
        try:
            target.import_state(blob)
            verdict = "accepted"
        except errors:
            if target.state_keys() != ["keep"] or target.get_variable("keep") != [1, "k"]:
                verdict = "changed"
        except Exception as e:  # a refusal must be one of the documented errors
            verdict = f"undocumented {type(e).__name__}: {e}"[:300]
        if verdict == "accepted":
            names = target.state_keys()
            code = PROBE + "".join(f"_probe({n})\n" for n in names)
            target.execute(code)
            for n in names:
                try:
                    target.get_variable(n)
                except Exception:
                    pass
            try:
                again = target.export_state()
                quorvane.Interpreter(config=config(quorvane)).import_state(again)
            except errors:
                pass
        print(json.dumps(verdict), flush=True)


def worker_script(build):
    here = str(pathlib.Path(__file__).resolve().parent)
    return (f"import sys\nsys.path.insert(0, {here!r})\nimport snapshot_crafted_fuzz\n"
            f"snapshot_crafted_fuzz.worker({build!r})\n")


def make_blobs(build):
    quorvane = load_quorvane(build)
    out = []
    for source in SOURCES:
        interp = quorvane.Interpreter()
        result = interp.execute(source)
        if result.error is not None:
            raise SystemExit(f"source failed: {result.error}")
        out.append(base64.b64encode(interp.export_state()).decode())
    print(json.dumps(out))


# ---- the driver ----

# Values of every JSON type, to put where a member's own type is expected.
RETYPES = [None, True, 0, -1, 2**64, 1.5, "x", "", [], {}, [None], {"Int": 1}, [[]], "None"]


def dump(doc, duplicate=None):
    """Compact JSON of `doc`; `duplicate` (an object and one of its keys, with a second value)
    writes that key twice."""
    if isinstance(doc, dict):
        parts = [json.dumps(k) + ":" + dump(v, duplicate) for k, v in doc.items()]
        if duplicate and duplicate[0] is doc:
            parts.append(json.dumps(duplicate[1]) + ":" + dump(duplicate[2]))
        return "{" + ",".join(parts) + "}"
    if isinstance(doc, list):
        return "[" + ",".join(dump(v, duplicate) for v in doc) + "]"
    return json.dumps(doc)


def nodes(doc, path, out):
    out.append((path, doc))
    if isinstance(doc, dict):
        for k, v in doc.items():
            nodes(v, path + (k,), out)
    elif isinstance(doc, list):
        for i, v in enumerate(doc):
            nodes(v, path + (i,), out)
    return out


def shape(path, node):
    """What kind of record a node is: its members' names and the member or kind holding it."""
    holder = next((p for p in reversed(path) if isinstance(p, str)), "")
    if isinstance(node, dict):
        return ("object", holder if len(node) > 1 else "", tuple(sorted(node)))
    return ("array", holder, len(node))


def at(doc, path):
    for p in path:
        doc = doc[p]
    return doc


def edits_of(doc, rng, per_shape):
    """Every member of every record kind (a few records of each) removed, renamed, retyped and
    given twice; the elements of arrays removed, repeated and retyped."""
    seen = {}
    for path, node in nodes(doc, (), []):
        if isinstance(node, (dict, list)) and node:
            seen.setdefault(shape(path, node), []).append(path)
    for paths in seen.values():
        for path in rng.sample(paths, min(per_shape, len(paths))):
            node = at(doc, path)
            members = list(node) if isinstance(node, dict) else range(len(node))
            for m in members:
                yield ("remove", path, m, None)
                if isinstance(node, dict):
                    yield ("rename", path, m, m + "_")
                    yield ("rename", path, m, m.upper() if m != m.upper() else m.lower())
                    yield ("duplicate", path, m, node[m])
                    yield ("duplicate", path, m, rng.choice(RETYPES))
                else:
                    yield ("repeat", path, m, None)
                for value in rng.sample(RETYPES, 5):
                    yield ("retype", path, m, value)


def apply(doc, edits):
    """The blob text of `doc` with `edits`; the document itself is left as it was."""
    doc = json.loads(json.dumps(doc))
    duplicate = None
    for kind, path, member, value in edits:
        # An earlier edit may have taken the record away.
        try:
            node = at(doc, path)
        except (KeyError, IndexError, TypeError):
            continue
        if not isinstance(node, (dict, list)) or member not in (
                node if isinstance(node, dict) else range(len(node))):
            continue
        if kind == "remove":
            del node[member]
        elif kind == "rename" and isinstance(node, dict):
            node[value] = node.pop(member)
        elif kind == "duplicate":
            duplicate = (node, member, value)
        elif kind == "repeat":
            node.insert(member, json.loads(json.dumps(node[member])))
        else:
            node[member] = json.loads(json.dumps(value))
    return dump(doc, duplicate)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=1.0)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--build", default=os.environ.get("QUORVANE_BUILD_DIR"))
    parser.add_argument("--out", default="build/crafted-findings")
    parser.add_argument("--per-shape", type=int, default=2)
    parser.add_argument("--worker", action="store_true")
    parser.add_argument("--make-blobs", action="store_true")
    args = parser.parse_args()
    if args.worker:
        return worker(args.build)
    if args.make_blobs:
        return make_blobs(args.build)
    seed = args.seed if args.seed is not None else random.randrange(2**32)
    rng = random.Random(seed)
    made = subprocess.run([sys.executable, __file__, "--make-blobs", "--build", args.build or ""],
                          capture_output=True, text=True, check=True)
    docs = [json.loads(base64.b64decode(b)[4:]) for b in json.loads(made.stdout)]
    frame = base64.b64decode(json.loads(made.stdout)[0])[:4]
    plans = [(d, [e]) for d in docs for e in edits_of(d, rng, args.per_shape)]
    rng.shuffle(plans)
    out = pathlib.Path(args.out)
    deadline = time.monotonic() + args.minutes * 60
    counts = {}
    tried = crashes = 0
    worker_proc = Worker(worker_script(args.build))
    single = len(plans)
    pools = {}
    while time.monotonic() < deadline:
        if plans:
            doc, edits = plans.pop()
        else:
            # The single edits are done: combinations of two to four at random.
            i = rng.randrange(len(docs))
            if i not in pools:
                pools[i] = list(edits_of(docs[i], rng, 1))
            doc, edits = docs[i], rng.sample(pools[i], rng.randint(2, 4))
        blob = frame + apply(doc, edits).encode()
        tried += 1
        status, verdict = worker_proc.run(base64.b64encode(blob).decode(), BLOB_TIMEOUT)
        if status != "ok":
            crashes += 1
            out.mkdir(parents=True, exist_ok=True)
            (out / f"{status}-{seed}-{tried}.blob").write_bytes(blob)
            print(f"--- {status} {crashes} (seed {seed}, blob {tried}): edits {edits}\n"
                  f"{verdict or ''}", flush=True)
            continue
        kind = verdict.split(" ")[0]
        counts[kind] = counts.get(kind, 0) + 1
        if kind in ("changed", "undocumented"):
            out.mkdir(parents=True, exist_ok=True)
            (out / f"{kind}-{seed}-{tried}.blob").write_bytes(blob)
            print(f"--- {verdict} (seed {seed}, blob {tried}): edits {edits}", flush=True)
    worker_proc.stop()
    summary = ", ".join(f"{n} {k}" for k, n in sorted(counts.items()))
    print(f"seed {seed}: {tried} blobs ({min(tried, single)} of {single} single edits), "
          f"{summary}, {crashes} crashes or hangs")
    return 1 if crashes or counts.get("changed") or counts.get("undocumented") else 0


if __name__ == "__main__":
    sys.exit(main())
