# The types of builtin and module values name their module as CPython's do.
import hashlib, struct, array, itertools, collections, re, datetime, io, decimal, fractions, functools, operator, random, json, string, enum, typing, dataclasses, heapq, math
vals = [iter([]), iter(()), iter(''), iter(range(3)), iter({}), iter(set()), reversed([]), enumerate([]), zip(), map(abs, []), filter(None, []), None, NotImplemented, ..., hashlib.md5(), hashlib.sha3_256(), hashlib.shake_128(), hashlib.blake2b(), struct.Struct('i'), struct.iter_unpack('i', b''), array.array('i'), itertools.count(), itertools.chain(), collections.deque(), collections.OrderedDict(), collections.defaultdict(), collections.Counter(), re.compile('a'), re.match('a','a'), datetime.date(1,1,1), datetime.timezone.utc, io.StringIO(), decimal.Decimal(1), fractions.Fraction(1), functools.partial(abs), operator.itemgetter(1), random.Random(), memoryview(b''), slice(1), range(1), {}.keys(), {}.values(), {}.items(), (x for x in []), lambda: 0, abs, [].append, object(), type, property(), classmethod(abs), staticmethod(abs), super, bytearray(), frozenset(), complex(1), b'', 1.5, True]
for v in vals:
    t = type(v)
    try: m = t.__module__
    except Exception as e: m = type(e).__name__
    print(t.__name__, m)
