import json
import struct

import pytest

from quorvane import (
    STATE_FORMAT_VERSION,
    Config,
    Interpreter,
    LimitExceededError,
    SandboxRuntimeError,
    SecurityError,
    StateFormatError,
    Tool,
)


def run(interp, code):
    result = interp.execute(code)
    assert result.error is None, result.error
    return result.stdout


def moved(code, config=None):
    """Runs `code`, exports the state and imports it into a fresh interpreter."""
    source = Interpreter()
    run(source, code)
    target = Interpreter(config=config) if config else Interpreter()
    target.import_state(source.export_state())
    return source, target


def body(blob):
    assert blob[:4] == struct.pack("<I", 16)
    return json.loads(blob[4:])


def frame(doc):
    text = doc if isinstance(doc, str) else json.dumps(doc, separators=(",", ":"))
    return struct.pack("<I", 16) + text.encode()


VALUES = [
    "None", "NotImplemented", "...", "True", "-5", "2**64", "-2**70", "1.5", "-0.0", "1e300",
    "complex(1, -2)", "'h\\u00e9\\n\"\\\\\\x01'", "'\\ud800'", "b'\\x00\\xff'", "bytearray(b'ab')",
    "[1, 'a', [2]]", "(1,)", "()", "{'a': 1, 2.5: None, (1, 'x'): b'k', -0.0: 1, 2**70: 2}",
    "{2, 1, 'x'}", "frozenset({3, 4})", "range(0, 10, 2)", "slice(1, None, -1)",
    "datetime.date(2024, 3, 9)", "datetime.time(7, 5, 0, 250000)",
    "datetime.datetime(2024, 3, 5, 14, 15, 9, 1)",
    "datetime.datetime(2024, 3, 5, tzinfo=datetime.timezone(datetime.timedelta(hours=2)))",
    "datetime.datetime(2024, 3, 5, 1, fold=1)", "datetime.time(7, fold=1)",
    "datetime.time(7, 5, tzinfo=datetime.timezone(datetime.timedelta(hours=-2)), fold=1)",
    "datetime.timezone(datetime.timedelta(hours=1), 'CET')",
    "datetime.datetime(2024, 3, 5, tzinfo=datetime.timezone(datetime.timedelta(hours=-3), 'X'))",
    "datetime.time(7, tzinfo=datetime.timezone(datetime.timedelta(0), ''), fold=1)",
    "datetime.timezone(datetime.timedelta(days=-1, seconds=86398, microseconds=500000))",
    "datetime.datetime(2024, 3, 5, tzinfo=datetime.timezone(datetime.timedelta(microseconds=5), 'F'))",
    "datetime.time(7, tzinfo=datetime.timezone(datetime.timedelta(days=-1, microseconds=1)))",
    "datetime.timedelta(seconds=1)", "decimal.Decimal('-1.25E-8')", "decimal.Decimal('0.000')",
    "decimal.Decimal('-0')", "decimal.Decimal('NaN')", "decimal.Decimal('1E+20')",
    "decimal.Decimal('1E+5')", "decimal.Decimal('-0E+3')", "decimal.Decimal('1.20E+7')",
    "decimal.Decimal('-sNaN12')", "decimal.Decimal('NaN7')", "decimal.Decimal('-NaN')",
    "fractions.Fraction(-3, 4)", "collections.deque([1, 2], maxlen=5)",
    "collections.OrderedDict(a=1)", "collections.Counter('abca')",
    "collections.defaultdict(list, {'k': [1]})", "collections.ChainMap({'a': 1}, {'b': 2})",
    "array.array('i', [1, 2])", "memoryview(b'ab')", "{'a': 1}.keys()", "{'a': 1}.items()",
    "int", "len", "ValueError", "math", "math.sqrt", "ValueError('bad', 2)",
    "ExceptionGroup('g', [KeyError(1)])", "functools.partial(max, 1, key=abs)",
    "hashlib.sha256(b'abc')", "io.StringIO('text')", "int.from_bytes", "dict.fromkeys",
]


def test_values_round_trip_with_their_text():
    names = [f"v{i}" for i in range(len(VALUES))]
    code = "import array, collections, datetime, decimal, fractions, functools, hashlib, io, math\n"
    code += "".join(f"{n} = {v}\n" for n, v in zip(names, VALUES))
    show = "".join(f"print(repr({n}))\n" for n in names)
    source, target = moved(code)
    assert run(target, show) == run(source, show)
    assert target.export_state() == source.export_state()


@pytest.mark.parametrize(
    "expr, encoded",
    [
        ("None", "None"),
        ("True", {"Bool": True}),
        ("5", {"Int": 5}),
        ("2**64", {"BigInt": [1, [0, 0, 1]]}),
        ("-2**70", {"BigInt": [-1, [0, 0, 64]]}),
        ("-(2**63 + 1)", {"BigInt": [-1, [1, 2147483648]]}),
        ("1.5", {"Float": 1.5}),
        ("float('nan')", {"Float": "nan"}),
        ("-float('inf')", {"Float": "-inf"}),
        ("complex(1, -2)", {"Complex": [1.0, -2.0]}),
        ("b'\\x00\\xff'", {"Bytes": [0, 255]}),
        ("bytearray(b'\\x07')", {"ByteArray": [7]}),
        ("[1, 'a']", {"List": [{"Int": 1}, {"String": "a"}]}),
        ("(1,)", {"Tuple": [{"Int": 1}]}),
        ("{}", {"Dict": []}),
        ("{'a': 1}", {"Dict": [[{"String": "a"}, {"Int": 1}]]}),
        ("{1: 'a', True: 'b'}", {"Dict": [[{"Int": 1}, {"String": "b"}]]}),
        ("{0.5: 1}", {"Dict": [[{"Float": 4602678819172646912}, {"Int": 1}]]}),
        ("range(0, 10, 2)", {"Range": {"start": 0, "stop": 10, "step": 2}}),
        ("int", {"Type": "int"} if False else {"BuiltinName": "int"}),
        ("math", {"Module": "math"}),
        ("datetime.date(2024, 3, 9)", {"Date": "2024-03-09"}),
        ("datetime.time(7, 5, 0, 250000)", {"Time": "07:05:00.250"}),
        ("datetime.time(7, 5, 0, 125)", {"Time": "07:05:00.000125"}),
        ("datetime.datetime(2024, 3, 5, 14, 15, 9)",
         {"DateTime": {"dt": "2024-03-05T14:15:09", "tz_offset_secs": None}}),
        ("datetime.datetime(2024, 3, 5, fold=1)",
         {"DateTime": {"dt": "2024-03-05T00:00:00", "tz_offset_secs": None, "fold": 1}}),
        ("datetime.time(7, tzinfo=datetime.timezone.utc)",
         {"Time": {"t": "07:00:00", "tz_offset_secs": 0}}),
        ("datetime.timedelta(seconds=1)", {"TimeDelta": 1000000}),
        # A timezone a constructor made is an object of its own ("own"); the module's are not.
        ("datetime.timezone(datetime.timedelta(hours=1))",
         {"TimeZone": {"tz_offset_secs": 3600, "own": True}}),
        ("datetime.timezone.max", {"TimeZone": 86340}),
        ("datetime.timezone(datetime.timedelta(hours=1), 'CET')",
         {"TimeZone": {"tz_offset_secs": 3600, "tz_name": "CET", "own": True}}),
        ("datetime.time(7, tzinfo=datetime.timezone(datetime.timedelta(0), 'Z'))",
         {"Time": {"t": "07:00:00", "tz_offset_secs": 0, "tz_name": "Z"}}),
        ("datetime.timezone(datetime.timedelta(seconds=-1.5))",
         {"TimeZone": {"tz_offset_secs": -2, "tz_offset_us": 500000, "own": True}}),
        ("datetime.datetime(2024, 3, 5, tzinfo=datetime.timezone(datetime.timedelta(seconds=1.25)))",
         {"DateTime": {"dt": "2024-03-05T00:00:00", "tz_offset_secs": 1, "tz_offset_us": 250000}}),
        ("fractions.Fraction(3, 4)", {"Fraction": [[1, [3]], [1, [4]]]}),
        ("decimal.Decimal('0.000001')", {"Decimal": ["0.000001", "Normal"]}),
        ("decimal.Decimal('0.0000001')", {"Decimal": ["1E-7", "Normal"]}),
        ("decimal.Decimal('-1.25E-8')", {"Decimal": ["-1.25E-8", "Normal"]}),
        ("decimal.Decimal('1E16')", {"Decimal": ["1e16", "Normal"]}),
        ("decimal.Decimal('1E15')", {"Decimal": ["1e15", "Normal"]}),
        ("decimal.Decimal('1000000000000000')", {"Decimal": ["1000000000000000", "Normal"]}),
        ("decimal.Decimal('Infinity')", {"Decimal": ["0", "PosInf"]}),
        ("decimal.Decimal('NaN')", {"Decimal": ["0", "Nan"]}),
        ("decimal.Decimal('-NaN12')", {"Decimal": ["12", "NegNan"]}),
        ("decimal.Decimal('sNaN3')", {"Decimal": ["3", "SNan"]}),
        ("decimal.Decimal('-sNaN')", {"Decimal": ["0", "NegSNan"]}),
    ],
)
def test_value_encoding(expr, encoded):
    interp = Interpreter()
    run(interp, f"import datetime, decimal, fractions, math\nv = {expr}")
    assert body(interp.export_state())["variables"]["v"] == encoded


@pytest.mark.parametrize(
    "encoded, text",
    [
        ({"DateTime": ["2024-03-05T01:00:00", 3600]},
         "datetime.datetime(2024, 3, 5, 1, 0, tzinfo=datetime.timezone(datetime.timedelta(seconds=3600)))"),
        ({"DateTime": {"dt": "2024-03-05T01:00:00", "tz_offset_secs": None}},
         "datetime.datetime(2024, 3, 5, 1, 0)"),
        ({"Time": ["07:00:00", None, 1]}, "datetime.time(7, 0, fold=1)"),
        ({"Time": "07:00:00"}, "datetime.time(7, 0)"),
        ({"TimeZone": -7200}, "datetime.timezone(datetime.timedelta(days=-1, seconds=79200))"),
        ({"TimeZone": [60, "M"]}, "datetime.timezone(datetime.timedelta(seconds=60), 'M')"),
        ({"DateTime": ["2024-03-05T01:00:00", 0, 0, "W"]},
         "datetime.datetime(2024, 3, 5, 1, 0, tzinfo=datetime.timezone(datetime.timedelta(0), 'W'))"),
    ],
)
def test_times_read_from_blobs_with_and_without_a_fold(encoded, text):
    interp = Interpreter()
    interp.import_state(frame({"variables": {"v": encoded}}))
    assert run(interp, "print(repr(v))") == text + "\n"


def test_blob_is_compact_sorted_and_skips_private_and_pending_names():
    interp = Interpreter(tools={"slow": Tool(lambda: 1, parallelizable=True)})
    run(interp, "aa = 1\na = 2\nB = 3\n_x = 4\nz_ = 5\np = slow()\n")
    blob = interp.export_state()
    text = blob[4:].decode()
    assert " " not in text
    assert list(json.loads(text)["variables"]) == ["B", "a", "aa", "z_"]
    assert list(json.loads(text)) == ["variables", "classes"]
    assert STATE_FORMAT_VERSION == 16


def test_fresh_interpreter_exports_no_variables():
    assert body(Interpreter().export_state())["variables"] == {}


@pytest.mark.parametrize(
    "code, detail",
    [
        ("import collections\nq = collections.deque()\nq.append(q)", "contains itself"),
        ("import collections\nd = collections.defaultdict(list)\nd['k'] = d", "contains itself"),
        ("xs = []\nfor _ in range(5000): xs = [xs]", "too deep"),
    ],
)
def test_export_refusals(code, detail):
    interp = Interpreter()
    run(interp, code)
    with pytest.raises(SandboxRuntimeError) as info:
        interp.export_state()
    assert str(info.value).startswith("RuntimeError: failed to serialize state: ")
    assert detail in str(info.value)


def test_shared_bodies_stay_shared():
    code = """
import collections
a = [1]
b = [a, a]
d = {'k': 1}
v = d.keys()
c = collections.Counter('aab')
ci = c.items()
lone = {'z': 0}.values()
"""
    _, target = moved(code)
    assert run(target, "print(b[0] is b[1], b[0] is a, b[0] == a)\nd['z'] = 2\nc['q'] += 1\n"
                       "print(len(v), type(c).__name__, ci, lone)") == (
        "True True True\n2 Counter dict_items([('a', 2), ('b', 1), ('q', 1)]) dict_values([0])\n"
    )


SHARING = """
class P:
    def __init__(self):
        self.x = 1
a = P()
b = a
v = vars(a)
items = [a, {'p': a}]
shared = [1, 2]
holder = {'s': shared, 't': (shared, bytearray(b'x'))}
"""


def test_instances_and_containers_stay_shared():
    _, target = moved(SHARING)
    code = """
print(a is b, items[0] is a, items[1]['p'] is a, vars(a) is v)
v['x'] = 5
b.y = 3
print(a.x, a.y, v)
shared.append(3)
print(holder['s'] is holder['t'][0], holder)
"""
    assert run(target, code) == (
        "True True True True\n5 3 {'x': 5, 'y': 3}\nTrue {'s': [1, 2, 3], 't': ([1, 2, 3], bytearray(b'x'))}\n"
    )


def test_sharing_is_written_once():
    doc = blob_of(SHARING)["variables"]
    assert doc["a"] == {"Shared": [0, doc["a"]["Shared"][1]]}
    assert doc["b"] == {"Ref": 0} and doc["v"] == {"Vars": {"Ref": 0}}
    # A body held in one place only is written as before.
    assert "Instance" in doc["a"]["Shared"][1] and "List" in doc["items"]


def test_iterators_and_generators():
    code = """
import itertools
perms = itertools.permutations([1, 2, 3], 1)
next(perms)
walk = iter([1, 2])
count = itertools.count()
def gen():
    yield 1
    yield 2
g = gen()
next(g)
"""
    _, target = moved(code)
    out = run(target, "print(list(perms), list(walk), next(count, 'done'), list(g), type(walk))")
    assert out == "[(2,), (3,)] [1, 2] 0 [] <class 'list_iterator'>\n"


LOST = ("RuntimeError: generator '{}' cannot resume: its body was not ended when its state "
        "was exported")


def test_generators_whose_bodies_had_not_ended_fail_to_resume_after_a_round_trip():
    # The snapshot holds no frame. A successful run closes the generators it leaves suspended;
    # one never started, or left suspended by a failed run, comes back failing to step rather
    # than ending as if its body had returned. One that had ended stays ended.
    source = Interpreter()
    run(source, "def gen():\n    yield 1\n    yield 2\nfresh, ended = gen(), gen()\n"
                "list(ended)\nasync def agen():\n    yield 1\npending = agen()")
    assert source.execute("left, half = gen(), (x for x in range(3))\nnext(left)\nnext(half)\n"
                          "1 / 0").error is not None
    target = Interpreter()
    target.import_state(source.export_state())
    for name, qualname in [("fresh", "gen"), ("left", "gen"), ("half", "<genexpr>")]:
        for step in ["next({})", "{}.send(None)", "{}.throw(ValueError)"]:
            error = target.execute(step.format(name)).error
            assert str(error).startswith(LOST.format(qualname)), (name, step, error)
    assert run(target, "print(next(ended, 'done'), left.close(), next(left, 'closed'))") == (
        "done None closed\n")
    error = target.execute("pending.__anext__().send(None)").error
    assert str(error).startswith(LOST.format("agen")), error
    assert run(target, "try:\n    next(fresh)\nexcept RuntimeError:\n    print('caught')") == (
        "caught\n")
    # Exported again, they stay lost; a blob written before the mark reads them as ended.
    again = Interpreter()
    again.import_state(target.export_state())
    assert str(again.execute("next(half)").error).startswith(LOST.format("<genexpr>"))
    text = json.dumps(body(source.export_state()), separators=(",", ":"))
    assert text.count(',"suspended":true') == 4
    older = Interpreter()
    older.import_state(frame(text.replace(',"suspended":true', "")))
    assert run(older, "print(next(fresh, 'done'), list(half))") == "done []\n"


def test_functions_defaults_closures_and_lambdas():
    code = """
def f(a, b=[1], *args, c=3, **kw):
    "doc"
    return (a, b, c, args, kw)
def outer():
    n = 10
    def counter(k=2):
        return n * k
    return counter
counter = outer()
def make():
    total = 0
    def bump():
        nonlocal total
        total += 1
        return total
    return bump
bump = make()
bump()
g = lambda q, w=5: q * w
h = [lambda: 7]
def gen(n):
    yield from range(n)
async def coro(x):
    return x + 1
"""
    _, target = moved(code)
    out = run(target, """
def wait(c):
    try:
        c.send(None)
    except StopIteration as stop:
        return stop.value
print(f(1), f(1, 2, 9, c=4, z=0), f.__doc__)
print(counter(), counter(3), counter.__qualname__)
print(bump(), bump())
print(g(2), h[0](), list(gen(3)), wait(coro(1)))
""")
    assert out == (
        "(1, [1], 3, (), {}) (1, 2, 4, (9,), {'z': 0}) doc\n"
        "20 30 outer.<locals>.counter\n"
        "2 3\n"
        "10 7 [0, 1, 2] 2\n"
    )


def test_decorated_functions_and_function_attributes():
    code = """
import functools
def deco(fn):
    @functools.wraps(fn)
    def wrapper(*a):
        return fn(*a) * 2
    return wrapper
def base(x):
    "base doc"
    return x
held = [deco(base)]
base.tag = 'marked'
"""
    show = "print(held[0](3), held[0].__wrapped__(4), held[0].__doc__, base.tag)"
    source, target = moved(code)
    assert run(target, show) == run(source, show) == "6 4 base doc marked\n"


def test_classes_methods_properties_dataclasses_and_enums():
    code = """
import dataclasses, enum
class Shape:
    sides = 0
    def __init__(self, name):
        self.name = name
    def area(self):
        return 0
    @property
    def size(self):
        return len(self.name)
    @size.setter
    def size(self, v):
        self.name = "x" * v
    @staticmethod
    def make():
        return Shape("made")
    @classmethod
    def kind(cls):
        return cls.__name__
    def __repr__(self):
        return f"Shape({self.name!r})"
    async def later(self):
        return self.name
class Square(Shape):
    sides = 4
    def area(self):
        return super().area() + 16
@dataclasses.dataclass(frozen=True)
class P:
    x: int
    y: int = 0
    z: object = None
class Color(enum.Enum):
    RED = 1
    GREEN = 2
class MyErr(ValueError):
    pass
s = Square("sq")
p = P(1, 2)
c = Color.GREEN
e = MyErr("bad")
"""
    _, target = moved(code)
    out = run(target, """
def wait(c):
    try:
        c.send(None)
    except StopIteration as stop:
        return stop.value
print(s, s.area(), s.size, Shape.make(), Shape.kind(), Square.kind(), s.sides)
s.size = 3
print(s, wait(s.later()), isinstance(s, Shape))
print(p, p == P(1, 2), P(5), P(5).z)
try:
    p.x = 9
except dataclasses.FrozenInstanceError:
    print("frozen")
print(c, c is Color.GREEN, Color(1), list(Color))
try:
    raise MyErr("again")
except ValueError as x:
    print("caught", x, repr(e))
""")
    assert out == (
        "Shape('sq') 16 2 Shape('made') Shape Square 4\n"
        "Shape('xxx') xxx True\n"
        "P(x=1, y=2, z=None) True P(x=5, y=0, z=None) None\n"
        "frozen\n"
        "Color.GREEN True Color.RED [<Color.RED: 1>, <Color.GREEN: 2>]\n"
        "caught again MyErr('bad')\n"
    )


def test_float_enums_and_dataclass_params_move():
    code = """
import dataclasses, enum
class F(float, enum.Enum):
    X = 1.5
    Y = 2
@dataclasses.dataclass(order=True)
class C:
    x: int = 0
"""
    _, target = moved(code)
    out = run(target, "print(F.Y, repr(F.Y), F.X + 1, isinstance(F.X, float), F(2.0), C.__dataclass_params__)")
    assert out == (
        "F.Y <F.Y: 2.0> 2.5 True F.Y "
        "_DataclassParams(init=True,repr=True,eq=True,order=True,unsafe_hash=False,frozen=False)\n"
    )


def test_library_values():
    code = r"""
import functools, operator, re
class A:
    def __init__(self):
        self.v = 3
    def m(self):
        return self.v
    @classmethod
    def cm(cls):
        return cls.__name__
class B(A):
    def sup(self):
        return super()
a = A()
bm = a.m
cm = A.cm
ig = operator.itemgetter(1, 0)
ag = operator.attrgetter('v')
mc = operator.methodcaller('m')
@functools.lru_cache(maxsize=10)
def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)
fib(10)
@functools.singledispatch
def show(x):
    return 'obj'
@show.register(int)
def _(x):
    return 'int'
pat = re.compile(r'(?P<w>\w+) (\d+)?', re.I)
mt = pat.match('Hello 12')
sp = B().sup()
async def co(x):
    return x
c = co(5)
"""
    _, target = moved(code)
    out = run(target, r"""
print(bm(), cm(), ig([5, 6]), ag(a), mc(a), fib.cache_info().hits, fib(20), show(1), show('s'))
print(pat.match('WORLD 3').groups(), pat.flags, mt.group('w'), mt.span(), mt.groups(), sp.m())
try:
    c.send(None)
except StopIteration as e:
    print('returned', e.value)
try:
    c.send(None)
except RuntimeError as e:
    print(e)
""")
    assert out == (
        "3 A (6, 5) 3 3 8 6765 int obj\n"
        "('WORLD', '3') 34 Hello (0, 8) ('Hello', '12') 3\n"
        "returned 5\ncannot reuse already awaited coroutine\n"
    )


def test_a_chainmap_over_user_maps_reads_them_through_their_methods_after_a_move():
    _, target = moved("""
import collections
class Missing(dict):
    def __missing__(self, key):
        return '?'
class Keyed(dict):
    def __getitem__(self, key):
        return key * 2
c = collections.ChainMap(collections.UserDict(a=1), Missing(b=2), Keyed(z=0))
""")
    assert run(target, "c['x'] = 5\nprint(c['a'], c['b'], c['q'], list(c), list(c.items()))") == (
        "1 2 ? ['z', 'b', 'a', 'x'] [('z', '?'), ('b', 2), ('a', 1), ('x', 5)]\n")


def test_classes_of_library_modules_are_the_importers_own():
    code = """
import abc, collections, enum
class U(collections.UserDict):
    pass
class Base(abc.ABC):
    @abc.abstractmethod
    def f(self): ...
class Flags(enum.IntFlag):
    A = 1
    B = 2
class Pick(enum.Enum):
    ONE = 1
    UNO = 1
class Bag(list):
    def total(self):
        return sum(self)
u = U(a=1)
bag = Bag([1, 2])
both = Flags.A | Flags.B
"""
    source, target = moved(code)
    assert body(source.export_state())["classes"]["U"]["bases"] == ["collections.UserDict"]
    show = """
print(u['a'], isinstance(u, collections.UserDict), Flags.A is Flags(1), both, Flags.B.value)
print(Flags(3) is both, Flags(2) is Flags.B, Flags['B'], Flags(6), Flags.B in Flags)
print(Pick.UNO is Pick.ONE, Pick['UNO'] is Pick(1), Pick.UNO in Pick, list(Pick))
bag.append(3)
print(bag, bag.total(), len(bag))
try:
    Base()
except TypeError as e:
    print(e)
"""
    out = run(target, show)
    assert out == run(source, show)
    assert "True True 2 6 True\nTrue True True [<Pick.ONE: 1>]\n" in out
    assert "[1, 2, 3] 6 3\nCan't instantiate abstract class Base with abstract method f\n" in out


MORE_CLASSES = """
import collections, dataclasses, functools, typing
Pt = collections.namedtuple('Pt', 'x y')
pt = Pt(1, 2)
class NT(typing.NamedTuple):
    a: int
    b: str = 'z'
nt = NT(1)
@dataclasses.dataclass(order=True)
class D:
    items: list = dataclasses.field(default_factory=list)
    n: int = 0
d = D()
class Meta(type):
    def hello(cls): return 'hi ' + cls.__name__
class WithMeta(metaclass=Meta):
    pass
@functools.total_ordering
class O:
    def __init__(self, v): self.v = v
    def __eq__(self, o): return self.v == o.v
    def __lt__(self, o): return self.v < o.v
class S:
    __slots__ = ('a',)
    def __init__(self): self.a = 5
s = S()
class Outer:
    class Inner:
        def m(self): return 'inner'
def factory(k):
    class Local:
        def get(self): return k
    return Local
Local = factory(7)
loc = Local()
class L:
    f = lambda self: 42
"""


def test_named_tuples_factories_metaclasses_slots_and_nested_classes():
    show = """
print(pt, pt.x, pt._asdict() if hasattr(pt, '_asdict') else '', nt, nt.b, d, D([1]) < D([2]))
print(WithMeta.hello(), O(1) <= O(2), O(3) > O(2), s.a, Outer.Inner().m(), Outer.Inner.__qualname__)
print(loc.get(), L().f(), type(loc).__qualname__)
"""
    source, target = moved(MORE_CLASSES)
    out = run(target, show)
    assert out == run(source, show)
    assert "7 42 factory.<locals>.Local" in out
    assert "Local" in body(source.export_state())["classes"]


def test_a_renamed_class_moves_once_under_its_new_name():
    source, target = moved("class K:\n    def m(self):\n        return self.v\n"
                           "K.__name__ = 'R'\nk = K()\nk.v = 3\n")
    assert list(body(source.export_state())["classes"]) == ["R"]
    assert run(target, "print(type(k).__name__, k.m(), K is type(k), K.__qualname__)") == (
        "R 3 True K\n")


def test_import_and_export_refused_while_running():
    interp = Interpreter()

    def reenter():
        for call in (interp.export_state, lambda: interp.import_state(b"")):
            try:
                call()
            except RuntimeError as e:
                assert "already running" in str(e)
            else:
                raise AssertionError("not refused")
        return 1

    result = interp.execute("x = reenter()", tools={"reenter": reenter})
    assert result.error is None


def test_export_after_import_gives_the_same_bytes():
    source, target = moved("import math\nclass A:\n    def m(self):\n        return 1\n"
                           "a = A()\nx = {1: [2.5, 'q']}\nf = lambda: a\n")
    assert target.export_state() == source.export_state()


def test_definitions_of_several_runs_keep_their_own_text():
    # A function's text is the part of the source of its own run that its definition spans;
    # once imported it is the text it was given, which an export writes again as it was.
    source = Interpreter()
    run(source, "def add(a, b=2):\n    return a + b\n")
    run(source, "x = 1\nscale = [(lambda v, k=k: v * k) for k in range(3)]\n"
                "def twice(f, v):\n    return f(f(v))\n")
    target = Interpreter()
    target.import_state(source.export_state())
    assert target.export_state() == source.export_state()
    assert run(target, "print(add(1), [f(5) for f in scale], twice(add, 1))") == (
        "3 [0, 5, 10] 5\n"
    )


def test_import_replaces_everything_and_keeps_output_buffer_untouched():
    target = Interpreter()
    run(target, "old = 1\nclass Old: pass\n")
    source = Interpreter()
    run(source, "new = 2")
    target.import_state(source.export_state())
    assert target.state_keys() == ["new"]
    assert body(target.export_state())["classes"] == {}
    result = target.execute("print(new, __name__)\nOld")
    assert result.stdout == "2 __main__\n"
    assert "Old" in str(result.error)


def blob_of(code):
    interp = Interpreter()
    run(interp, code)
    return body(interp.export_state())


def assert_untouched(interp):
    assert run(interp, "print(keep)") == "1\n"


@pytest.mark.parametrize(
    "blob, error, text",
    [
        (b"\x10\x00\x00", StateFormatError,
         "interpreter state format superseded: found version 0, expected 16; "
         "host must restart from initial step"),
        (struct.pack("<I", 15) + b"{}", StateFormatError, "found version 15, expected 16"),
        (struct.pack("<I", 16), SandboxRuntimeError, "RuntimeError: failed to deserialize state: "),
        (frame('{"variables":{}} x'), SandboxRuntimeError, "failed to deserialize state: "),
        (frame("[]"), SandboxRuntimeError, "struct SerializedState with 2 elements"),
        (frame('{"classes":{}}'), SandboxRuntimeError, "missing field `variables`"),
        (frame('{"variables":{},"variables":{}}'), SandboxRuntimeError,
         "duplicate field `variables`"),
        (frame({"variables": {"x": "Int"}}), SandboxRuntimeError, "failed to deserialize"),
        (frame({"variables": {"x": {"Int": 1, "Bool": True}}}), SandboxRuntimeError,
         "failed to deserialize"),
        (frame({"variables": {"x": {"Bytes": [256]}}}), SandboxRuntimeError,
         "failed to deserialize"),
        (frame({"variables": {"x": {"Float": None}}}), SandboxRuntimeError,
         "failed to deserialize"),
        (frame({"variables": {"x": {"Range": {"start": 0, "stop": 1}}}}), SandboxRuntimeError,
         "missing field `step`"),
        (frame({"variables": {"x": {"Range": {"start": 0, "start": 1}}}}), SandboxRuntimeError,
         "failed to deserialize"),
        (frame({"variables": {"x": {"Date": "2024-02-30"}}}), SandboxRuntimeError,
         "invalid date"),
        (frame({"variables": {"x": {"Fraction": [[1, [1]], [0, []]]}}}), SandboxRuntimeError,
         "denominator 0"),
        (frame({"variables": {"x": {"Decimal": ["1"]}}}), SandboxRuntimeError,
         "tuple variant Value::Decimal with 2 elements"),
        (frame({"variables": {"x": {"Dict": [[{"List": []}, "None"]]}}}), SandboxRuntimeError,
         "failed to deserialize"),
        (frame({"variables": {"x": {"Nope": 1}}}), SandboxRuntimeError, "unknown variant `Nope`"),
        (frame({"variables": {"x": {"Ref": 0}}}), SandboxRuntimeError, "a reference to no value"),
        (frame({"variables": {"x": {"Shared": [0]}}}), SandboxRuntimeError, "expected 2 elements"),
        (frame({"variables": {"x": {"List": [{"Shared": [0, {"List": []}]},
                                              {"Shared": [0, {"List": []}]}]}}}),
         SandboxRuntimeError, "id given twice"),
        (frame({"variables": {"x": {"List": [{"Shared": [0, {"Int": 1}]}, {"Ref": 0}]}}}),
         SandboxRuntimeError, "shared value of an unshared kind"),
        (frame({"variables": {"x": {"Vars": {"Int": 1}}}}), SandboxRuntimeError,
         "vars of a value that is no instance"),
        (frame({"variables": {"x": {"DictView": {"dict": {"Int": 1}, "kind": "Keys"}}}}),
         SandboxRuntimeError, "a dict view of a value that is no dict"),
        (frame({"variables": {"x": {"Array": {"typecode": "ii", "items": []}}}}),
         SandboxRuntimeError, "typecode"),
        (frame({"variables": {"x": {"Array": {"typecode": "u", "items": [{"Int": 1}]}}}}),
         SandboxRuntimeError, "typecode 'u' cannot hold"),
        (frame({"variables": {"x": {"Array": {"typecode": "b", "items": [{"Int": 300}]}}}}),
         SandboxRuntimeError, "typecode 'b' cannot hold"),
        (frame({"classes": {"enum.Enum": {}}, "variables": {}}), SandboxRuntimeError,
         "no user class name"),
        (frame({"variables": {"x": {"Class": "nowhere.Thing"}}}), SandboxRuntimeError,
         "unknown class 'nowhere.Thing'"),
        (frame({"variables": {"x": {"BoundMethod": {"receiver": {"Snapshot": {"Int": 1}},
                                                    "method": "m", "function": {"Int": 3}}}}}),
         SandboxRuntimeError, "a bound method of no function"),
        (frame({"variables": {"eval": {"Int": 1}}}), SecurityError,
         "SecurityError: imported state contains dangerous variable name 'eval'"),
        (frame({"variables": {"open": {"Int": 1}, "a": {"Int": 1}}}), SecurityError,
         "dangerous variable name 'open'"),
        (b"\x10\x00\x00\x00" + b" " * (16 * 2**20 - 3), LimitExceededError,
         "LimitExceeded: serialized state (16777217 bytes) exceeds import limit (16777216 bytes)"),
        (frame("[" * 100000), SandboxRuntimeError, "recursion limit"),
    ],
)
def test_refused_blobs_leave_the_state_as_it_was(blob, error, text):
    interp = Interpreter()
    run(interp, "keep = 1")
    with pytest.raises(error) as info:
        interp.import_state(blob)
    assert text in str(info.value)
    assert_untouched(interp)


def test_state_format_error_carries_the_versions():
    with pytest.raises(StateFormatError) as info:
        Interpreter().import_state(struct.pack("<I", 99) + b"{}")
    assert (info.value.found, info.value.expected) == (99, 16)


def test_blob_boundaries():
    interp = Interpreter()
    interp.import_state(frame('{"variables":{"x":{"Int":1}}}\n \t'))
    assert interp.state_keys() == ["x"]
    padded = frame('{"variables":{}}')
    padded += b" " * (16 * 2**20 - len(padded))
    interp.import_state(padded)
    assert interp.state_keys() == []
    with pytest.raises(TypeError):
        interp.import_state(bytearray(b"\x10\x00\x00\x00{}"))


def test_record_forms_and_unknown_keys():
    interp = Interpreter()
    interp.import_state(frame({
        "variables": {
            "a": {"Range": [1, 5, 2]},
            "b": {"Range": {"start": 1, "stop": 5, "step": 2, "extra": [1, {"x": None}]}},
            "c": {"None": None},
            "d": {"Dict": [[{"Int": 1}, {"Int": 1}], [{"Int": 2}, "None"], [{"Int": 1}, {"Int": 9}]]},
            "e": {"DateTime": {"dt": "2024-03-05T14:15:09.250"}},
            "f": {"Deque": {"items": [{"Int": 1}]}},
            "g": {"Exception": {"type_name": "ValueError", "message": "m"}},
            "h": {"Exception": ["KeyError", "m", None]},
        },
        "unknown": 5,
    }))
    assert run(interp, "print(a, b, c, d, e, f, repr(g), repr(h))") == (
        "range(1, 5, 2) range(1, 5, 2) None {1: 9, 2: None} 2024-03-05 14:15:09.250000 "
        "deque([1]) ValueError() KeyError()\n"
    )


def test_nesting_depth_limit_of_the_reader():
    def nested(n):
        v = {"Int": 1}
        for _ in range(n):
            v = {"List": [v]}
        return frame({"variables": {"x": v}})

    interp = Interpreter()
    interp.import_state(nested(62))
    with pytest.raises(SandboxRuntimeError, match="recursion limit"):
        interp.import_state(nested(63))


def test_exception_chain_depth():
    code = "e = None\nfor i in range({}):\n    x = ValueError()\n    x.__cause__ = e\n    e = x\n"
    for count, ok in ((123, True), (124, False)):
        source = Interpreter()
        run(source, code.format(count) + "del x\n")
        if ok:
            Interpreter().import_state(source.export_state())
        else:
            with pytest.raises(SandboxRuntimeError, match="variable 'e' nests deeper"):
                source.export_state()


def function_blob():
    return blob_of("def f(x):\n    return x + 1\ng = lambda: 1\nclass C:\n"
                   "    def m(self):\n        return 2\n")


@pytest.mark.parametrize(
    "edit, error, text",
    [
        (lambda b: b["variables"]["f"]["Function"].update(source="def f(:"), SandboxRuntimeError,
         "RuntimeError: failed to re-parse function 'f': SyntaxError: "),
        (lambda b: b["variables"]["f"]["Function"].update(source="def f(): pass\nx = 1"),
         SecurityError, "imported function 'f' source contains 2 statements (expected 1)"),
        (lambda b: b["variables"]["f"]["Function"].update(source="import os"), SecurityError,
         "imported function 'f' source is not a function definition"),
        (lambda b: b["variables"]["f"]["Function"].update(source="def h(x): pass"),
         SecurityError, "imported function source declares 'h' but key is 'f'"),
        (lambda b: (b["variables"]["f"]["Function"].update(name="h"),
                    b["variables"]["f"]["Function"].pop("def_name")), SecurityError,
         "imported function 'f' carries a mismatched inner name 'h'"),
        (lambda b: b["variables"]["g"]["Lambda"].update(source="lambda: (("), SandboxRuntimeError,
         "failed to re-parse lambda '__lambda_"),
        (lambda b: b["variables"]["g"]["Lambda"].update(source="1 + 2"), SecurityError,
         "source does not parse as a lambda"),
        (lambda b: b["classes"]["C"]["methods"]["m"].update(source="x = 1"), SecurityError,
         "imported method 'C.m' source is not a function definition"),
        (lambda b: b["classes"]["C"]["methods"]["m"].update(source="def m(:"),
         SandboxRuntimeError, "failed to re-parse method 'C.m'"),
        (lambda b: b["classes"]["C"].pop("methods"), SandboxRuntimeError,
         "missing field `methods`"),
        (lambda b: b["variables"]["f"]["Function"].pop("closure"), SandboxRuntimeError,
         "missing field `closure`"),
        (lambda b: b["variables"]["f"]["Function"].update(
            source="def f(x):\n    return " + "(" * 2000 + ")" * 2000), SandboxRuntimeError,
         "failed to re-parse function 'f': SyntaxError: expression nesting is too deep"),
        (lambda b: b["variables"]["f"]["Function"].update(
            source="def f(x):\n    return 1" + " " * 600000), SandboxRuntimeError,
         "source exceeds the 524288-byte limit"),
        (lambda b: b["classes"].update(A={"name": "A", "methods": {}, "class_attrs": {},
                                           "bases": ["B"], "mro": [], "properties": {},
                                           "static_methods": {}, "class_methods": {}},
                                       B={"name": "B", "methods": {}, "class_attrs": {},
                                          "bases": ["A"], "mro": [], "properties": {},
                                          "static_methods": {}, "class_methods": {}}),
         SandboxRuntimeError, "derives from itself"),
    ],
)
def test_refused_sources(edit, error, text):
    doc = function_blob()
    edit(doc)
    interp = Interpreter()
    run(interp, "keep = 1")
    with pytest.raises(error) as info:
        interp.import_state(frame(doc))
    assert text in str(info.value)
    assert_untouched(interp)


@pytest.mark.parametrize("tail", ["\rimport os", "\r\nx = 1", "\n\nclass Z: pass"])
def test_closure_source_cannot_leave_its_scope(tail):
    doc = blob_of("def outer():\n    n = 1\n    def inner():\n        return n\n    return inner\n"
                  "inner = outer()\n")
    doc["variables"]["inner"]["Function"]["source"] += tail
    with pytest.raises(SecurityError):
        Interpreter().import_state(frame(doc))


def test_blob_without_definition_names_binds_each_function_to_its_own_name():
    doc = blob_of("def f():\n    return 1\n")
    record = doc["variables"]["f"]["Function"]
    del record["def_name"]
    interp = Interpreter()
    interp.import_state(frame(doc))
    assert run(interp, "print(f())") == "1\n"
    doc["variables"]["g"] = {"Function": dict(record)}
    run(interp, "keep = 1")
    with pytest.raises(SecurityError, match="imported function source declares 'f' but key is 'g'"):
        interp.import_state(frame(doc))
    assert_untouched(interp)


def test_memory_limit_applies_after_import():
    source = Interpreter()
    run(source, "xs = list(range(20000))")
    small = Interpreter(config=Config(max_memory_bytes=200_000))
    with pytest.raises(LimitExceededError, match="memory"):
        small.import_state(source.export_state())
    # The state being replaced does not count against the one replacing it.
    half = Interpreter()
    run(half, "xs = list(range(1500))")
    full = Interpreter(config=Config(max_memory_bytes=200_000))
    run(full, "old = list(range(1500))")
    full.import_state(half.export_state())
    assert full.state_keys() == ["xs"]
    # A refusal names the configured limit, not the room that the state being replaced is
    # given beside it; that state stays.
    with pytest.raises(LimitExceededError) as refused:
        full.import_state(source.export_state())
    assert "exceeds limit (200000 bytes)" in str(refused.value), str(refused.value)
    assert full.state_keys() == ["xs"]
    target = Interpreter()
    run(target, "print('x' * 1000)")
    target.import_state(source.export_state())
    assert target.accounted_bytes() < source.accounted_bytes() + 1000


def test_a_re_parse_refused_a_stack_segment_is_the_memory_limit_error():
    deep = Config(max_recursion_depth=400_000, max_operations=10**8)
    source = Interpreter(config=deep)
    run(source, "def f(x):\n    return " + "-" * 300_000 + "x\n")
    small = Interpreter(config=Config(max_recursion_depth=400_000, max_operations=10**8,
                                      max_memory_bytes=10_000_000))
    run(small, "keep = 1")
    with pytest.raises(LimitExceededError) as refused:
        small.import_state(source.export_state())
    assert str(refused.value).startswith("LimitExceeded: memory usage (")
    assert_untouched(small)


def test_dataclass_field_metadata_survives_and_older_blobs_import():
    code = """
import dataclasses
@dataclasses.dataclass
class D:
    a: int = dataclasses.field(default=1, metadata={'unit': 'm'})
    b: int = 2
"""
    show = "print([dict(f.metadata) for f in dataclasses.fields(D)], D())"
    source, target = moved(code)
    assert run(target, show) == "[{'unit': 'm'}, {}] D(a=1, b=2)\n"
    # A blob from before fields kept their metadata imports with empty metadata.
    doc = body(source.export_state())
    for f in doc["classes"]["D"]["dataclass_fields"]:
        f.pop("metadata", None)
    older = Interpreter()
    older.import_state(frame(doc))
    assert run(older, show) == "[{}, {}] D(a=1, b=2)\n"


def test_aliases_of_user_classes_stand_for_their_class_after_import():
    code = """
import typing
T = typing.TypeVar('T')
class G(typing.Generic[T]):
    pass
class L(list):
    pass
A = G[int]
B = L[int]
"""
    _, target = moved(code)
    show = "class H(A): pass\nprint(A, type(A()).__name__, B([1]), type(B()).__name__, H.__name__)"
    assert run(target, show) == "__main__.G[int] G [1] L H\n"


def test_random_instances_keep_their_generator():
    code = (
        "import random\nr = random.Random(42)\nr.random()\n"
        "class R(random.Random):\n    pass\nq = R(5)\nq.gauss()\n"
    )
    draw = "print(r.random(), q.gauss(), q.random(), type(r).__name__, type(q).__name__)"
    source, target = moved(code)
    assert run(target, draw) == run(source, draw)


def test_normal_dist_survives():
    source, target = moved("from statistics import NormalDist\nn = NormalDist(2.5, 1.5)\n")
    show = "print(n, n.cdf(3), n == NormalDist(2.5, 1.5), type(n).__name__)"
    assert run(target, show) == run(source, show)


def test_decimal_keys_keep_their_kind():
    code = (
        "from decimal import Decimal\n"
        "d = {Decimal('NaN'): 1, Decimal('-0'): 2, Decimal('1.50'): 3, Decimal('-Infinity'): 4,"
        " Decimal('-NaN12'): 5, Decimal('Infinity'): 6}\n"
        "f = frozenset({Decimal('NaN3'), Decimal('-NaN')})\n"
    )
    source, target = moved(code)
    keys = [k for k, _ in body(source.export_state())["variables"]["d"]["Dict"]]
    assert [k["Decimal"] for k in keys] == ["NaN", "-0", "1.50", "-Infinity", "-NaN12", "Infinity"]
    show = "print(d, sorted(repr(x) for x in f))"
    assert run(target, show) == run(source, show)
    # Keys written before infinities and NaNs had a form of their own read as they always did.
    old = Interpreter()
    old.import_state(frame({"variables": {"d": {"Dict": [[{"Decimal": "-0.0"}, {"Int": 1}],
                                                         [{"Decimal": "25"}, {"Int": 2}]]}}}))
    assert run(old, "print(d)") == "{Decimal('-0.0'): 1, Decimal('25'): 2}\n"


def test_decimal_tuples_and_local_contexts_keep_their_classes():
    code = (
        "import decimal\nt = decimal.Decimal('-1.5').as_tuple()\n"
        "m = decimal.localcontext(prec=3)\n"
    )
    show = "print(t, type(t))\nwith m as c:\n    print(c.prec, decimal.Decimal(1) / 7)\n"
    source, target = moved(code)
    assert run(target, show) == run(source, show)


def test_aliases_keep_their_arguments_after_import():
    code = """
import typing, collections
aliases = [typing.Dict[str, int], typing.Optional[list[int]], typing.Literal['x', 2],
           typing.Annotated[int, 'meta'], collections.deque[int], typing.Union[int, str, None],
           tuple[()], typing.Callable[[int, str], bool]]
"""
    _, target = moved(code)
    out = run(
        target,
        "import typing\n"
        "for a in aliases:\n    print(typing.get_args(a), typing.get_origin(a))\n",
    )
    assert out == (
        "(<class 'str'>, <class 'int'>) <class 'dict'>\n"
        "(list[int], <class 'NoneType'>) typing.Union\n"
        "('x', 2) typing.Literal\n"
        "(<class 'int'>, 'meta') <class 'typing.Annotated'>\n"
        "(<class 'int'>,) <class 'collections.deque'>\n"
        "(<class 'int'>, <class 'str'>, <class 'NoneType'>) typing.Union\n"
        "() <class 'tuple'>\n"
        "([<class 'int'>, <class 'str'>], <class 'bool'>) <class 'collections.abc.Callable'>\n"
    )


def test_aliases_of_user_classes_keep_their_arguments_after_import():
    code = """
import typing
class C:
    pass
class Outer:
    class Inner:
        pass
aliases = [list[C], typing.Optional[C], dict[str, list[C]], typing.List[Outer.Inner], C | None]
"""
    _, target = moved(code)
    out = run(
        target,
        "import typing\n"
        "for a in aliases:\n    print(typing.get_args(a))\n"
        "print(typing.get_args(aliases[0])[0] is C)\n",
    )
    assert out == (
        "(<class '__main__.C'>,)\n"
        "(<class '__main__.C'>, <class 'NoneType'>)\n"
        "(<class 'str'>, list[__main__.C])\n"
        "(<class '__main__.Outer.Inner'>,)\n"
        "(<class '__main__.C'>, <class 'NoneType'>)\n"
        "True\n"
    )


def test_groupby_and_its_groups_survive_import():
    code = """
import itertools
class Letters:
    def __init__(self, text):
        self.text, self.i = text, 0
    def __iter__(self):
        return self
    def __next__(self):
        if self.i >= len(self.text):
            raise StopIteration
        self.i += 1
        return self.text[self.i - 1]
g = itertools.groupby(Letters('aabbbc'))
k, grp = next(g)
h = itertools.groupby(Letters('xxyyz'), key=str.upper)
next(h)
old, current = next(h)[1], next(h)[1]
"""
    source, target = moved(code)
    show = "print(k, list(grp), [(a, list(b)) for a, b in g], list(old), list(current), list(h))"
    shown = "a ['a', 'a'] [('b', ['b', 'b', 'b']), ('c', ['c'])] [] ['z'] []\n"
    assert run(target, show) == shown
    assert run(source, show) == shown


def test_comparison_keys_abstract_classes_and_their_dispatch_survive_import():
    code = """
import functools
import collections.abc as A
key = functools.cmp_to_key(lambda a, b: b - a)
k3 = key(3)
@functools.singledispatch
def f(x):
    return 'base'
f.register(A.Sequence, lambda x: 'sequence')
"""
    _, target = moved(code)
    show = "print(sorted([1, 3, 2], key=key), k3 < key(5), f([1]), f(1), A.Mapping, isinstance({}, A.Mapping))"
    assert run(target, show) == "[3, 2, 1] False sequence base <class 'collections.abc.Mapping'> True\n"


def test_lazy_itertools_and_functools_descriptors_survive_import():
    code = """
import itertools, functools
perms = itertools.permutations('abc', 2)
next(perms)
prod = itertools.product('ab', repeat=2)
next(prod)
class C:
    def f(self, x, y):
        return x + y
    g = functools.partialmethod(f, 10)
"""
    _, target = moved(code)
    out = run(target, "print(list(perms)[:2], list(prod), type(perms).__name__, C().g(5))")
    assert out == "[('a', 'c'), ('b', 'a')] [('a', 'b'), ('b', 'a'), ('b', 'b')] permutations 15\n"


@pytest.mark.parametrize("setup, check, shown", [
    ("import collections\n"
     "class Defaults(collections.ChainMap):\n"
     "    def __missing__(self, key):\n"
     "        return '?'\n"
     "v = Defaults({'a': 1}, {'b': 2})\nv.tag = 't'",
     "v.maps[1]['c'] = 3\nprint(v, v['c'], v['zz'], v.tag, type(v.new_child()).__name__)",
     "Defaults({'a': 1}, {'b': 2, 'c': 3}) 3 ? t Defaults\n"),
    ("import io\n"
     "class Log(io.StringIO):\n"
     "    def write(self, s):\n"
     "        return super().write('[' + s + ']')\n"
     "v = Log('seed')\nv.seek(0, 2)\nv.write('x')",
     "print('y', end='', file=v)\nprint(repr(v.getvalue()), v.tell(), isinstance(v, io.StringIO))",
     "'seed[x][y][]' 12 True\n"),
    ("import functools\n"
     "class twice(functools.cached_property):\n"
     "    def __get__(self, instance, owner=None):\n"
     "        v = super().__get__(instance, owner)\n"
     "        return v if instance is None else v * 2\n"
     "class C:\n"
     "    @twice\n"
     "    def n(self):\n"
     "        return 21\n"
     "v = C()\nfirst = v.n",
     "print(first, v.n, C().n, C.n.attrname, isinstance(C.n, functools.cached_property))",
     "42 21 42 n True\n"),
    ("import array\n"
     "class Samples(array.array):\n"
     "    def mean(self):\n"
     "        return sum(self) / len(self)\n"
     "v = Samples('i', [1, 2, 6])\nv.unit = 'ms'",
     "v.append(3)\nprint(v, v.mean(), v.unit, isinstance(v, array.array))",
     "Samples('i', [1, 2, 6, 3]) 3.0 ms True\n"),
])
def test_instances_of_classes_deriving_from_library_types_keep_their_bodies_after_a_move(
        setup, check, shown):
    _, target = moved(setup)
    assert run(target, check) == shown
