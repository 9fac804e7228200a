# cached_property, singledispatchmethod, total_ordering, partial subclasses, tee/groupby, heap and bisect details.
import collections, functools, itertools as it, copy, operator, heapq, bisect
def show(label, f):
    try: r = f()
    except Exception as e: r = f'{type(e).__name__}: {e}'
    print(label, '->', r)
class A:
    @functools.cached_property
    def v(self):
        print('compute'); return 5
    @functools.singledispatchmethod
    def m(self, x): return 'base'
    @m.register
    def _(self, x: int): return 'int'
    pm = functools.partialmethod(lambda self, a, b: (a, b), 1)
a = A()
show('cached', lambda: (a.v, a.v))
show('cached class', lambda: type(A.v).__name__)
show('cached del', lambda: (delattr(a, 'v'), a.v)[1])
show('sdm', lambda: (a.m(1), a.m('x')))
show('pm', lambda: a.pm(2))
show('pm repr', lambda: type(A.__dict__['pm']).__name__ if False else 'skip')
@functools.total_ordering
class T:
    def __init__(self, v): self.v = v
    def __eq__(self, o): return self.v == o.v
    def __lt__(self, o): return self.v < o.v
show('total', lambda: (T(1) <= T(2), T(3) >= T(2), T(1) > T(2)))
show('total notimpl', lambda: T(1) <= 5)
@functools.singledispatch
def f(x): return 'obj'
@f.register(list)
@f.register(tuple)
def _(x): return 'seq'
show('sd', lambda: (f([]), f(()), f(1), f.dispatch(list).__name__))
show('sd register bad', lambda: f.register(5))
show('sd no args', lambda: f())
show('reduce types', lambda: functools.reduce(operator.add, ['a', 'b'], ''))
show('partial nested kw', lambda: functools.partial(functools.partial(dict, a=1), b=2)())
show('partial args tuple', lambda: type(functools.partial(max, 1).args).__name__)
show('partial keywords type', lambda: functools.partial(max).keywords)
show('partial vs class', lambda: issubclass(type(functools.partial(max)), functools.partial))
class P2(functools.partial): pass
show('partial subclass', lambda: (P2(max, 1)(5), repr(P2(max, 1))))
show('partial callable check', lambda: functools.partial(None))
show('tee independent', lambda: (lambda a, b: (next(a), next(a), next(b)))(*it.tee(iter([1,2,3]))))
show('groupby stale', lambda: (lambda g: (lambda k1, g1: (next(g)[0], type(next(g)[1]).__name__ if False else '', list(g1)))(*next(g)))(it.groupby('aabb')))
show('grouper type', lambda: type(next(it.groupby('a'))[1]).__name__)
show('accumulate types', lambda: list(it.accumulate([1, 2.5, 3])))
show('chain lazy', lambda: list(it.islice(it.chain(it.count()), 3)))
show('product empty', lambda: list(it.product()))
show('product one empty', lambda: list(it.product('ab', [])))
show('zip_longest infinite', lambda: list(it.islice(it.zip_longest(it.count(), 'ab'), 3)))
show('dropwhile all', lambda: list(it.dropwhile(lambda x: True, [1, 2])))
show('islice consume', lambda: (lambda i: (list(it.islice(i, 2)), next(i)))(iter(range(5))))
show('islice step none', lambda: list(it.islice(range(10), 2, 8, None)))
show('combinations r>n', lambda: list(it.combinations([1], 2)))
show('permutations r0', lambda: list(it.permutations([1, 2], 0)))
show('cwr r0', lambda: list(it.combinations_with_replacement('ab', 0)))
show('starmap iter', lambda: list(it.starmap(lambda *a: sum(a), [[1, 2], (3,)])))
show('heap order tuples', lambda: (lambda h: [heapq.heappop(h) for _ in range(3)])((lambda h: (heapq.heapify(h), h)[1])([(2, 'b'), (1, 'z'), (1, 'a')])))
show('heapq nsmallest key ties', lambda: heapq.nsmallest(2, ['bb', 'a', 'cc', 'd'], key=len))
show('heapq merge many', lambda: list(heapq.merge([1, 5], [2], [0, 9], key=None, reverse=False)))
show('heapq merge reverse', lambda: list(heapq.merge([5, 1], [4, 2], reverse=True)))
show('bisect insort_left', lambda: (lambda l: (bisect.insort_left(l, 2), l)[1])([1, 2, 3]))
show('bisect floats', lambda: bisect.bisect([1.0, 2.0], 2))
show('bisect key str', lambda: bisect.bisect_right(['a', 'bb', 'ccc'], 2, key=len))
show('op itemgetter dict', lambda: operator.itemgetter('a', 'b')({'a': 1, 'b': 2}))
show('op attrgetter dotted', lambda: operator.attrgetter('real.imag')(3))
show('op methodcaller kw', lambda: operator.methodcaller('get', 'x', 5)({}))
show('copy user class', lambda: (lambda o: (o.x, o is not copy.copy(o)))(type('Q', (), {'x': 3})()))
show('copy reduce_ex', lambda: copy.copy(complex(1, 2)))
show('deepcopy recursive', lambda: (lambda l: (lambda m: m[0] is m)(copy.deepcopy(l)))((lambda l: (l.append(l), l)[1])([])))
show('deepcopy dict recursive', lambda: (lambda d: (lambda m: m['s'] is m)(copy.deepcopy(d)))((lambda d: (d.__setitem__('s', d), d)[1])({})))
