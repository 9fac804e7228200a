# Calls of the functional and collection modules with missing, extra and unknown arguments.
import itertools as it, functools, operator, heapq, bisect, copy, collections, dataclasses
def show(label, f):
    try: r = f()
    except Exception as e: r = f'{type(e).__name__}: {e}'
    print(label, '->', r)
for name in ['accumulate', 'chain', 'combinations', 'combinations_with_replacement', 'compress', 'count', 'cycle', 'dropwhile', 'filterfalse', 'groupby', 'islice', 'pairwise', 'permutations', 'product', 'repeat', 'starmap', 'takewhile', 'tee', 'zip_longest']:
    f = getattr(it, name)
    show(name + '()', lambda: list(it.islice(f(), 3)))
    show(name + '(1,2,3,4)', lambda: list(it.islice(f(1, 2, 3, 4), 3)))
    show(name + '(x=1)', lambda: list(it.islice(f(x=1), 3)))
for name in ['heappush', 'heappop', 'heapify', 'heapreplace', 'heappushpop', 'nlargest', 'nsmallest', 'merge']:
    f = getattr(heapq, name)
    show(name + '()', lambda: list(f()) if name == 'merge' else f())
    if name != 'merge': show(name + '(1)', lambda: f(1))
for name in ['bisect_left', 'bisect_right', 'insort_left', 'insort_right']:
    f = getattr(bisect, name)
    show(name + '()', lambda: f())
    show(name + '(1,2,3,4,5)', lambda: f([1], 2, 0, 1, 5))
    show(name + ' lo bad', lambda: f([1], 2, 'a'))
for name in ['reduce', 'partial', 'cmp_to_key', 'wraps', 'update_wrapper', 'total_ordering', 'singledispatch', 'cache']:
    f = getattr(functools, name)
    show(name + '()', lambda: f())
for name in ['add', 'itemgetter', 'attrgetter', 'methodcaller', 'length_hint', 'index', 'not_', 'contains', 'countOf', 'concat']:
    f = getattr(operator, name)
    show(name + '()', lambda: f())
show('copy()', lambda: copy.copy())
show('deepcopy()', lambda: copy.deepcopy())
show('deque(1,2,3)', lambda: collections.deque(1, 2, 3))
show('deque kw', lambda: collections.deque(iterable=[1], maxlen=2))
show('deque bad kw', lambda: collections.deque(x=1))
show('Counter(1,2)', lambda: collections.Counter(1, 2))
show('OrderedDict(1,2)', lambda: collections.OrderedDict(1, 2))
show('defaultdict(1,2,3)', lambda: collections.defaultdict(list, {}, 3))
show('ChainMap kw', lambda: collections.ChainMap(x=1))
show('namedtuple()', lambda: collections.namedtuple())
show('namedtuple bad kw', lambda: collections.namedtuple('P', 'a', foo=1))
show('fields()', lambda: dataclasses.fields())
show('asdict()', lambda: dataclasses.asdict())
show('field(1)', lambda: dataclasses.field(1))
show('replace()', lambda: dataclasses.replace())
show('make_dataclass()', lambda: dataclasses.make_dataclass())
show('is_dataclass()', lambda: dataclasses.is_dataclass())
