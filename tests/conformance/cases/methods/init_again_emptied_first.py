# __init__ called again: a list, set, deque and bytearray are emptied once their arguments are
# read, then take the items, so a value given itself ends empty and items that fail part way
# stay; the dicts add items one at a time; the types that make their values in __new__ take
# any arguments and change nothing.
import array
import collections
import datetime
import decimal
import fractions


def again(value, *args, **kwargs):
    try:
        return 'ok', value.__init__(*args, **kwargs), value
    except Exception as e:
        return 'error', type(e).__name__, str(e), value


def failing():
    yield 3
    raise ValueError('mid')


xs, s, ba, d = [1, 2], {1, 2}, bytearray(b'ab'), collections.deque([1, 2])
dd, c, od = {1: 2}, collections.Counter('ab'), collections.OrderedDict(a=1)


class L(list):
    pass


class S(set):
    pass


class F(frozenset):
    pass


ls, ss = L([1, 2]), S({1})
CASES = [
    ('list self', lambda: again(xs, xs)),
    ('list int', lambda: again([1, 2], 5)),
    ('list two', lambda: again([1, 2], 5, 6)),
    ('list keyword', lambda: again([1, 2], x=5)),
    ('list failing', lambda: again([1, 2], failing())),
    ('set self', lambda: again(s, s)),
    ('set int', lambda: again({1}, 5)),
    ('set two', lambda: again({1}, 5, 6)),
    ('set keyword', lambda: again({1}, x=5)),
    ('set failing', lambda: again({1, 2}, failing())),
    ('bytearray self', lambda: again(ba, ba)),
    ('bytearray count', lambda: again(bytearray(b'ab'), 3)),
    ('bytearray negative', lambda: again(bytearray(b'ab'), -3)),
    ('bytearray float', lambda: again(bytearray(b'ab'), 1.5)),
    ('bytearray encoding', lambda: again(bytearray(b'ab'), [1], 'ascii')),
    ('bytearray encoding only', lambda: again(bytearray(b'ab'), encoding='ascii')),
    ('bytearray text', lambda: again(bytearray(b'ab'), 'abc')),
    ('bytearray four', lambda: again(bytearray(b'ab'), 1, 2, 3, 4)),
    ('bytearray latin-1', lambda: again(bytearray(b'ab'), 'é', 'latin-1')),
    ('bytearray source', lambda: again(bytearray(b'ab'), source=[67])),
    ('deque self', lambda: again(d, d)),
    ('deque int', lambda: again(collections.deque([1, 2]), 5)),
    ('deque maxlen', lambda: again(collections.deque([1, 2]), [3, 4, 5], 2)),
    ('deque keyword', lambda: again(collections.deque([1, 2], 1), iterable=[7, 8])),
    ('deque bad maxlen', lambda: again(collections.deque([1, 2]), [3], 'x')),
    ('dict self', lambda: again(dd, dd)),
    ('dict int', lambda: again({1: 2}, 5)),
    ('dict bad pair', lambda: again({1: 2}, [(3, 4), 5])),
    ('dict two', lambda: again({1: 2}, [], [])),
    ('Counter self', lambda: again(c, c)),
    ('defaultdict not callable', lambda: again(collections.defaultdict(int, a=1), 5)),
    ('defaultdict', lambda: again(collections.defaultdict(int, a=1), list, [('b', 2)], c=3)),
    ('OrderedDict self', lambda: again(od, od, b=2)),
    ('L self', lambda: again(ls, ls)),
    ('L int', lambda: again(L([1]), 5)),
    ('S self', lambda: again(ss, ss)),
    ('S int', lambda: again(S({1}), 5)),
    ('F', lambda: again(F({1}), 2, y=3)),
]
for label, run in CASES:
    print(label, run())
for v in [frozenset({1}), (1,), 1, 2**80, True, 1.5, 1j, 'a', b'a', None, ..., NotImplemented,
          range(2), slice(1), memoryview(b'a'), array.array('b', [1]), decimal.Decimal(2),
          fractions.Fraction(1, 2), datetime.date(2000, 1, 1), datetime.timedelta(1)]:
    print(type(v).__name__, again(v)[:2], again(v, 1, k=2)[:2], v.__init__.__name__)
for v in [frozenset({1}), (1,), 1, 'a', b'a', range(2)]:
    print(type(v).__name__, type(v).__init__(v, 1))
