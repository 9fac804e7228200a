"""Random mutations of real blobs: every import either succeeds or fails with one of the
documented errors, never crashes, and a failed one leaves the state as it was."""

import json
import random
import time

from quorvane import (
    Config,
    Interpreter,
    LimitExceededError,
    SandboxRuntimeError,
    SecurityError,
    StateFormatError,
)

SOURCE = """
import collections, datetime, decimal, fractions, dataclasses, enum
class Base:
    tag = 'b'
    def __init__(self, n):
        self.n = n
    @property
    def twice(self):
        return self.n * 2
    @staticmethod
    def s():
        return 1
    @classmethod
    def c(cls):
        return cls.tag
class Child(Base):
    def twice(self):
        return super().twice + 1
@dataclasses.dataclass
class P:
    x: int = 0
class Color(enum.Enum):
    RED = 1
class Bag(list):
    pass
def outer(k=3):
    v = [k]
    def inner(a, *rest, b=2, **kw):
        return v, a, rest, b, kw
    return inner
inner = outer()
f = lambda x, y=1: x + y
data = {'a': [1, 2.5, 2**80, -0.0, None], (1, 'k'): {3, 4}, 0.5: b'\\x00'}
when = (datetime.date(2024, 1, 2), datetime.datetime(2024, 1, 2, 3, 4, 5, 6))
nums = [decimal.Decimal('1.50'), fractions.Fraction(1, 3), complex(1, 2)]
things = [Child(2), P(1), Color.RED, Bag([1]), ValueError('x'), range(3)]
deq = collections.deque([1], maxlen=3)
import functools, operator, re
class Sup(Base):
    def get(self):
        return super()
sup = Sup(1).get()
calls = [Base(4).twice, Base.c, [1].append, operator.itemgetter(0), operator.attrgetter('n'),
         operator.methodcaller('s'), functools.partial(max, 1)]
@functools.lru_cache(maxsize=4)
def cached(n):
    return n
@functools.singledispatch
def show(x):
    return 'obj'
@show.register(int)
def _(x):
    return 'int'
pat = re.compile(r'(?P<w>a+)(b)?', re.I)
found = pat.match('AAx')
async def co(x):
    return x
pending_co = co(1)
gen = (i for i in range(3))
Pt = collections.namedtuple('Pt', 'x y')
def factory(k):
    class Local(Base):
        def get(self):
            return k
    return Local
made = [Pt(1, 2), factory(5)(0)]
"""

USE = """
print(inner(1), f(2), data, when, nums, deq, Base.s(), Child.c())
for t in things:
    print(repr(t), t == t, hash(t) if not isinstance(t, list) else 0)
print(things[0].twice, things[3] + [2], Color.RED is things[2], P(1) == things[1])
print(sup, sup.twice, cached(2), show(1), show('x'), pat.match('ab'), found.groupdict(), found[0])
for c in calls:
    try:
        print(c(Base(1)))
    except Exception as e:
        print(type(e).__name__)
try:
    pending_co.send(None)
except BaseException as e:
    print(type(e).__name__)
print(list(gen), found.span(1), found.group('w'), made[0].x, made[0], made[1].get(), made[1].twice)
"""

ERRORS = (SandboxRuntimeError, SecurityError, StateFormatError, LimitExceededError)


# Values of every kind, odd ones included, to graft where the reader expects something else.
ODD_VALUES = [
    {"BoundMethod": {"receiver": {"Snapshot": {"Int": 1}}, "method": "append"}},
    {"UnboundClassMethod": {"class": "Base", "method": "c", "function": "None"}},
    {"Super": {"defining_class": "Base", "instance": {"class_name": "Nope", "fields": {}}}},
    {"SuperClass": {"defining_class": "Zed", "class_name": "Base"}},
    {"ExceptionMethod": {"method": "add_note", "exception": {"type_name": "Base", "message": ""}}},
    {"EnumMember": {"class_name": "Base", "member_name": "X", "value": {"Int": 1}, "kind": "Flag"}},
    {"ReMatch": {"groups": [{"text": "abc", "start": 5, "end": 1}, None], "named": {"g": 1}}},
    {"Lazy": {"items": [], "cursor_id": 9, "kind": "Groupby"}},
    {"MemoryView": {"ByteArray": [1, 2]}},
    {"StringIO": {"buf": "h\u00e9llo", "pos": 99}},
    {"Range": {"start": -9223372036854775808, "stop": 9223372036854775807, "step": -1}},
    {"Decimal": ["1e-999999999999999", "Normal"]},
    {"Deque": {"items": [{"Int": 1}, {"Int": 2}], "maxlen": 1}},
    {"ChainMap": [{"Dict": []}]},
    {"LruCache": {"func": {"Int": 1}, "maxsize": 0}},
    {"SingleDispatch": {"name": "x", "default": "None", "registry": {"int": {"Int": 1}}}},
    {"OperatorGetter": {"MethodCaller": {"name": "__class__", "args": [], "kwargs": {}}}},
    {"Property": {"class_name": "Base", "name": "zz"}},
    {"Coroutine": {"func": {"name": "co", "params": {"args": [], "defaults": [], "kwonlyargs": [],
                                                     "kw_defaults": []},
                            "closure": {}, "source": "def co():\n    yield 1"},
                   "args": [], "kwargs": {}, "awaited": False}},
    {"Instance": {"class_name": "Bag", "fields": {}, "body": {"Int": 5}}},
    {"Generator": {"id": 0}},
    {"BuiltinIter": {"id": 3, "kind": "Zip"}},
    {"Dict": [[{"Instance": {"hash": 7, "value": {"Instance": {"class_name": "P", "fields": {}}}}},
               "None"]]},
]


def nodes(doc, out):
    out.append(doc)
    children = doc.values() if isinstance(doc, dict) else doc if isinstance(doc, list) else []
    for child in children:
        nodes(child, out)
    return out


def graft(blob, rng):
    """Puts a copy of one part of the document in place of another: values of other kinds and
    records where the reader expects something else."""
    doc = json.loads(blob[4:])
    containers = [n for n in nodes(doc, []) if isinstance(n, (dict, list)) and n]
    donors = nodes(doc, []) + ODD_VALUES
    for _ in range(rng.randint(1, 3)):
        target = rng.choice(containers)
        key = rng.choice(list(target)) if isinstance(target, dict) else rng.randrange(len(target))
        target[key] = json.loads(json.dumps(rng.choice(donors)))
    return blob[:4] + json.dumps(doc, separators=(",", ":")).encode()


def mutate(blob, rng):
    if rng.random() < 0.4:
        return graft(blob, rng)
    data = bytearray(blob)
    for _ in range(rng.randint(1, 4)):
        if len(data) < 6:
            break
        choice = rng.random()
        pos = rng.randrange(4, len(data))
        if choice < 0.3:
            data[pos] ^= 1 << rng.randrange(8)
        elif choice < 0.5:
            data[pos] = rng.choice(b'{}[]",:0-9enul\\ ')
        elif choice < 0.65:
            del data[pos:pos + rng.randint(1, 30)]
        elif choice < 0.8:
            other = rng.randrange(4, len(data))
            data[pos:pos] = data[other:other + rng.randint(1, 60)]
        elif choice < 0.9:
            data = data[:pos]
        else:
            data[pos:pos] = rng.choice([b"9" * 30, b"-", b"[" * 200, b'"\\ud800"', b"1e999"])
    return bytes(data)


def test_mutated_blobs_never_crash_and_refusals_change_nothing():
    source = Interpreter()
    result = source.execute(SOURCE)
    assert result.error is None, result.error
    blob = source.export_state()
    rng = random.Random(29)
    target = Interpreter(config=Config(max_memory_bytes=8_000_000))
    target.execute("keep = 1")
    deadline = time.monotonic() + 20
    tried = 0
    while tried < 3000 and time.monotonic() < deadline:
        tried += 1
        try:
            target.import_state(mutate(blob, rng))
        except ERRORS:
            assert target.execute("print(keep)").stdout == "1\n"
            continue
        # An accepted blob gives an interpreter that runs and exports again.
        target.execute(USE)
        try:
            target.export_state()
        except SandboxRuntimeError:
            pass
        target = Interpreter(config=Config(max_memory_bytes=8_000_000))
        target.execute("keep = 1")
    assert tried > 100


def test_generated_states_round_trip_behaving_as_before():
    import pathlib
    import sys

    import quorvane

    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "scripts"))
    import snapshot_fuzz

    rng = random.Random(11)
    for _ in range(400):
        problem = snapshot_fuzz.check_one(quorvane, rng)
        assert problem is None, problem


def test_chained_resumes_print_as_one_uninterrupted_interpreter():
    import pathlib
    import sys

    import quorvane

    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "scripts"))
    import snapshot_fuzz

    rng = random.Random(58)
    for _ in range(12):
        problem, _, _ = snapshot_fuzz.check_chain(quorvane, rng)
        assert problem is None, problem
