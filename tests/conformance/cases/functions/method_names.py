import collections, functools, fractions, dataclasses
P = collections.namedtuple('P', 'x')
def probe(e, fn):
    try:
        print(e, '->', fn())
    except Exception as x:
        print(e, '!!', type(x).__name__, x)
probe("_make qualname", lambda: P._make.__qualname__)
probe("_make name", lambda: P._make.__name__)
probe("_make func", lambda: P._make.__func__.__qualname__)
probe("_make module", lambda: P._make.__module__)
probe("_make self", lambda: P._make.__self__ is P)
class C:
    m = functools.lru_cache(lambda s: 1)
    @classmethod
    @functools.lru_cache
    def k(c): return 2
    def __getitem__(s, i): return i
probe("lru method qualname", lambda: C().m.__qualname__)
probe("lru classmethod", lambda: (C.k.__qualname__, C.k.__name__, C.k()))
probe("dict fromkeys", lambda: dict.fromkeys.__qualname__)
probe("int from_bytes", lambda: int.from_bytes.__qualname__)
probe("abs bound via cm", lambda: classmethod(abs).__get__(1).__qualname__)
P = collections.namedtuple('P', 'x')
for m in ['__new__', '_make', '_replace', '__repr__', '_asdict', '__getnewargs__']:
    f = getattr(P, m)
    print(m, getattr(f, '__module__', '!'), f.__qualname__)
@dataclasses.dataclass(order=True, frozen=True)
class D: a: int = 0
for m in ['__init__', '__repr__', '__eq__', '__lt__', '__hash__', '__setattr__']:
    f = getattr(D, m)
    print(m, getattr(f, '__module__', '!'), f.__qualname__)
@functools.total_ordering
class T:
    def __lt__(s, o): return True
    def __eq__(s, o): return True
for m in ['__gt__', '__le__']:
    f = getattr(T, m)
    print(m, getattr(f, '__module__', '!'), f.__qualname__)
