# More calls of the functional modules and dataclasses: keywords, hooks of copy, partial and lru_cache details.
import itertools as it, heapq, bisect, operator, copy, functools, collections, dataclasses
def show(label, f):
    try: r = f()
    except Exception as e: r = f'{type(e).__name__}: {e}'
    print(label, '->', r)
show('count kw', lambda: list(it.islice(it.count(start=2, step=3), 2)))
show('repeat kw', lambda: list(it.repeat(object='a', times=2)))
show('islice kw', lambda: it.islice('abc', stop=2))
show('chain kw', lambda: it.chain('a', x=1))
show('groupby kw', lambda: list(it.groupby(iterable='aab', key=None))[0][0])
show('accumulate none', lambda: list(it.accumulate([], initial=None)))
show('permutations kw', lambda: list(it.permutations(iterable='ab', r=1)))
show('combinations bad r', lambda: it.combinations('ab', 'x'))
show('product kw bad', lambda: it.product('ab', rep=2))
show('tee n0', lambda: it.tee('ab', 0))
show('tee copy', lambda: (lambda a: list(a.__copy__()))(it.tee('abc')[0]))
show('pairwise short', lambda: list(it.pairwise('a')))
show('compress kw', lambda: list(it.compress(data='abc', selectors=[0,1,1])))
show('starmap bad', lambda: list(it.starmap(pow, [5])))
show('zip_longest none', lambda: list(it.zip_longest()))
show('cycle repr', lambda: type(it.cycle('a')).__name__)
show('heapq nlargest 0', lambda: heapq.nlargest(0, [1]))
show('heapq nlargest n1', lambda: heapq.nlargest(1, [3,1,2], key=lambda x: -x))
show('heapq merge empty', lambda: list(heapq.merge()))
show('bisect hi neg', lambda: bisect.bisect_right([1,2,3], 2, 0, -1))
show('bisect kw', lambda: bisect.bisect_left(a=[1,2], x=2))
show('insort_right kw', lambda: (lambda l: (bisect.insort_right(l, x=0), l)[1])([1]))
show('op itemgetter slice', lambda: operator.itemgetter(slice(1, None))([1,2,3]))
show('op attrgetter missing', lambda: operator.attrgetter('nope')(1))
show('op methodcaller err', lambda: operator.methodcaller())
show('op methodcaller bad', lambda: operator.methodcaller(5))
show('op neg', lambda: (operator.neg(3), operator.pos(-2), operator.inv(5), operator.invert(0)))
show('op abs', lambda: operator.abs(-2.5))
show('op contains', lambda: operator.contains([1], 1))
show('op lshift', lambda: (operator.lshift(1, 3), operator.rshift(8, 1), operator.mod(7, 3), operator.floordiv(7, 2), operator.truediv(1, 4)))
show('op ilshift', lambda: operator.ilshift(1, 2))
show('op iconcat bad', lambda: operator.iconcat(1, 2))
show('op concat bad', lambda: operator.concat(1, 2))
show('op eq', lambda: (operator.eq(1, 1.0), operator.ne(1, 2), operator.lt('a', 'b'), operator.ge(2, 2)))
show('op xor', lambda: (operator.xor(5, 3), operator.and_(6, 3), operator.or_(4, 1)))
show('op dunder', lambda: operator.__add__(1, 2))
show('copy deepcopy memo', lambda: copy.deepcopy([1], {}))
show('copy of function', lambda: copy.copy(len) is len)
show('copy of class', lambda: (lambda C: copy.deepcopy(C) is C)(type('C', (), {})))
show('copy of set', lambda: copy.deepcopy({1, (2,)}))
show('copy of tuple same', lambda: (lambda t: copy.deepcopy(t) is t)((1, 2)))
show('copy of tuple list', lambda: (lambda t: copy.deepcopy(t) is t)((1, [2])))
show('copy deque', lambda: copy.deepcopy(collections.deque([[1]], 3)))
show('copy counter', lambda: copy.copy(collections.Counter('aab')))
show('copy od', lambda: copy.deepcopy(collections.OrderedDict(a=[1])))
show('copy dd', lambda: copy.deepcopy(collections.defaultdict(list, a=[1])))
show('copy partial', lambda: copy.copy(functools.partial(max, 1)))
class Slotted:
    __slots__ = ('a', 'b')
    def __init__(self): self.a = 1
show('copy slots', lambda: (lambda o: (o.a, hasattr(o, 'b')))(copy.copy(Slotted())))
class WithCopy:
    def __copy__(self): return 'copied'
    def __deepcopy__(self, memo): return ('deep', type(memo).__name__)
show('copy hooks', lambda: (copy.copy(WithCopy()), copy.deepcopy(WithCopy())))
show('partial call kw override', lambda: functools.partial(lambda a, b: (a, b), b=1)(2, b=3))
show('reduce initial none', lambda: functools.reduce(lambda a, b: (a, b), [1], None))
show('update_wrapper', lambda: (lambda w: (w.__name__, w.__wrapped__.__name__))(functools.update_wrapper(lambda: 0, max)))
show('wraps partial', lambda: functools.wraps(max)(functools.partial(min)).__name__)
show('lru wrapped kwargs', lambda: (lambda f: (f(1, b=2), f(1, b=2), f.cache_info().hits))(functools.lru_cache()(lambda a, b: a + b)))
show('lru unhashable', lambda: functools.lru_cache()(lambda a: a)([1]))
show('cache_info type', lambda: type(functools.lru_cache()(abs).cache_info()).__name__)
show('cache_info fields', lambda: functools.lru_cache()(abs).cache_info()._fields)
@dataclasses.dataclass
class D:
    a: int
    b: list = dataclasses.field(default_factory=list, repr=False, compare=False)
    c: int = dataclasses.field(default=0, metadata={'u': 1})
show('dc repr', lambda: D(1))
show('dc eq', lambda: D(1, [1]) == D(1, [2]))
show('dc fields meta', lambda: dataclasses.fields(D)[2].metadata['u'])
show('dc meta type', lambda: type(dataclasses.fields(D)[2].metadata).__name__)
show('dc astuple nested', lambda: dataclasses.astuple(D(1, [D(2)])))
show('dc asdict nested', lambda: dataclasses.asdict(D(1, [D(2)])))
show('dc replace bad init', lambda: dataclasses.replace(D(1), b=5))
show('dc replace class', lambda: dataclasses.replace(D, a=1))
show('dc hash none', lambda: D.__hash__)
show('dc field kwonly', lambda: dataclasses.field(kw_only=True).kw_only)
show('dc field bad', lambda: dataclasses.field(x=1))
show('dc make bad name', lambda: dataclasses.make_dataclass('X', ['a', 'a']))
show('dc make bad field', lambda: dataclasses.make_dataclass('X', [1]))
show('dc make bases', lambda: dataclasses.make_dataclass('X', ['a'], bases=(D,)))
show('dc is_dc type', lambda: dataclasses.is_dataclass(D(1)) and not isinstance(D, D))
show('dc fields order', lambda: [f.name for f in dataclasses.fields(dataclasses.make_dataclass('Y', [('z', int), ('y', int, 5)]))])
@dataclasses.dataclass(frozen=True, slots=True)
class FS:
    x: int
show('dc frozen slots', lambda: (FS(1), hash(FS(1)) == hash((1,))))
show('dc frozen slots set', lambda: setattr(FS(1), 'x', 2))
@dataclasses.dataclass
class Post:
    a: int
    b: int = dataclasses.field(init=False)
    def __post_init__(self): self.b = self.a + 1
show('dc post init', lambda: Post(1))
show('dc init false replace', lambda: dataclasses.replace(Post(1), b=3))
class NotDC: pass
show('dc fields bad', lambda: dataclasses.fields(NotDC))
show('dc asdict bad', lambda: dataclasses.asdict(NotDC()))
show('dc astuple bad', lambda: dataclasses.astuple(5))
show('dc replace bad', lambda: dataclasses.replace(5))
@dataclasses.dataclass(eq=False)
class NE:
    x: int
show('dc eq false', lambda: NE(1) == NE(1))
@dataclasses.dataclass(repr=False)
class NR:
    x: int
show('dc repr false', lambda: repr(NR(1)).startswith('<'))
@dataclasses.dataclass(init=False)
class NI:
    x: int = 5
show('dc init false', lambda: NI().x)
show('dc inherit', lambda: dataclasses.make_dataclass('Z', [('q', int, 9)], bases=(D,))(1))
