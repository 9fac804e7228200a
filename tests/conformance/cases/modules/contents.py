# Classes and constants of the modules: construction, isinstance, class methods and errors.
import array
import collections
import datetime
import decimal
import fractions
import hashlib
import io
import string
from collections import ChainMap, Counter, OrderedDict, defaultdict, deque
from decimal import Decimal
from fractions import Fraction

print(Decimal(), Decimal("1.10"), Decimal(2) / 8, Decimal.from_float(0.5), decimal.ROUND_HALF_UP)
print(Fraction(), Fraction(3, 6), Fraction("1/3") + 1, Fraction.from_float(0.25), Fraction.from_decimal(Decimal("1.5")))
print(isinstance(Decimal(1), Decimal), isinstance(1, Decimal), isinstance(Fraction(1), (int, Fraction)))
print(deque([1, 2, 3], maxlen=2), Counter("abca"), OrderedDict(a=1), defaultdict(list, {1: [2]}), ChainMap())
print(collections.OrderedDict.fromkeys("ab", 0), isinstance(deque(), deque), isinstance(Counter(), dict))
print(datetime.date(2024, 2, 29), datetime.datetime(2020, 1, 2, 3, 4, 5, 6), datetime.time(1, 2))
print(datetime.timedelta(1.5, 0.25, 3, 2.5, 1, 1.1, 1), datetime.timezone.utc, datetime.date.max)
print(hashlib.sha256(b"a").hexdigest(), hashlib.new("MD5", b"x").hexdigest())
s = io.StringIO("hello\nworld")
print(s.readline(), s.read(), array.array("d", [1, 2]), array.array("u", "hi"))
print(string.ascii_letters, string.digits, string.Template("$x!").substitute(x=1))
print(type(deque()).__name__, Decimal.__name__, datetime.timezone.__name__)

cases = [
    ("Decimal([1, 2])", lambda: Decimal([1, 2])),
    ("Decimal(None)", lambda: Decimal(None)),
    ("Decimal.from_float('1')", lambda: Decimal.from_float("1")),
    ("Fraction(1.5, 2)", lambda: Fraction(1.5, 2)),
    ("Fraction(1, 0)", lambda: Fraction(1, 0)),
    ("Fraction.from_float('x')", lambda: Fraction.from_float("x")),
    ("deque(1)", lambda: deque(1)),
    ("deque([1], -1)", lambda: deque([1], -1)),
    ("deque([1], 1.5)", lambda: deque([1], 1.5)),
    ("defaultdict(1)", lambda: defaultdict(1)),
    ("Counter([1], [2])", lambda: Counter([1], [2])),
    ("date(2020, 13, 1)", lambda: datetime.date(2020, 13, 1)),
    ("date(2020, 2, 30)", lambda: datetime.date(2020, 2, 30)),
    ("date(0, 1, 1)", lambda: datetime.date(0, 1, 1)),
    ("date(1.5, 1, 1)", lambda: datetime.date(1.5, 1, 1)),
    ("datetime(2020, 1, 1, 24)", lambda: datetime.datetime(2020, 1, 1, 24)),
    ("datetime(2020, 1, 1, tzinfo=1)", lambda: datetime.datetime(2020, 1, 1, tzinfo=1)),
    ("timedelta('a')", lambda: datetime.timedelta("a")),
    ("timezone(1)", lambda: datetime.timezone(1)),
    ("timezone(timedelta(hours=24))", lambda: datetime.timezone(datetime.timedelta(hours=24))),
    ("sha256('a')", lambda: hashlib.sha256("a")),
    ("new('foo')", lambda: hashlib.new("foo")),
    ("StringIO(1)", lambda: io.StringIO(1)),
    ("array('z')", lambda: array.array("z")),
    ("array('i', 'ab')", lambda: array.array("i", "ab")),
    ("array('i', [1.5])", lambda: array.array("i", [1.5])),
    ("math.pi()", lambda: __import__("math").pi()),
]
for text, operation in cases:
    try:
        print(text, operation())
    except Exception as e:
        print(text, type(e).__name__, e)
