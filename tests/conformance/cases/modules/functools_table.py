# functools against the host: partial, reduce, the caches, cmp_to_key, wraps, total_ordering, singledispatch and cached_property with normal, keyword, edge and error arguments.

import functools, operator
from functools import partial, reduce, lru_cache, cache, wraps, cmp_to_key, total_ordering, singledispatch, cached_property
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)

show("partial(int, base=2)('101')", lambda: (partial(int, base=2)('101')))
show("partial(int, '12', base=3)()", lambda: (partial(int, '12', base=3)()))
show('partial()', lambda: (partial()))
show('partial(1)', lambda: (partial(1)))
show('repr(partial(int, 1, base=2))', lambda: (repr(partial(int, 1, base=2))))
def case_1():
    p = partial(partial(int, base=2), '11')
    return ((p.func, p.args, p.keywords))
show("p = partial(partial(int, base=2), '11'); (p.func, p.args, p.keywords)", case_1)
show('partial(max, 1)(2, key=abs)', lambda: (partial(max, 1)(2, key=abs)))
show("partial(int, base=2)('7', base=10)", lambda: (partial(int, base=2)('7', base=10)))
show('reduce(operator.add, [1, 2, 3])', lambda: (reduce(operator.add, [1, 2, 3])))
show('reduce(operator.add, [], 0)', lambda: (reduce(operator.add, [], 0)))
show('reduce(operator.add, [])', lambda: (reduce(operator.add, [])))
show('reduce(operator.add, 5)', lambda: (reduce(operator.add, 5)))
show('reduce(lambda a, b: a * b, range(1, 6), 1)', lambda: (reduce(lambda a, b: a * b, range(1, 6), 1)))
show('reduce()', lambda: (reduce()))
show('reduce(operator.add, [1], 2, 3)', lambda: (reduce(operator.add, [1], 2, 3)))
show('reduce(function=operator.add, iterable=[1])', lambda: (reduce(function=operator.add, iterable=[1])))
def case_2():
    f = lru_cache(maxsize=2)(lambda x: x * 2)
    [f(1), f(1), f(2), f(3)]
    return (f.cache_info())
show('f = lru_cache(maxsize=2)(lambda x: x * 2); [f(1), f(1), f(2), f(3)]; f.cache_info()', case_2)
def case_3():
    f = lru_cache(lambda x: x)
    f(1)
    return (f.cache_info())
show('f = lru_cache(lambda x: x); f(1); f.cache_info()', case_3)
def case_4():
    f = lru_cache(None)(lambda x: x)
    f(1)
    f(1)
    return (f.cache_info())
show('f = lru_cache(None)(lambda x: x); f(1); f(1); f.cache_info()', case_4)
def case_5():
    f = cache(lambda x: x)
    f(2)
    return (f.cache_info())
show('f = cache(lambda x: x); f(2); f.cache_info()', case_5)
def case_6():
    f = lru_cache(maxsize=0)(lambda x: x)
    f(1)
    f(1)
    return (f.cache_info())
show('f = lru_cache(maxsize=0)(lambda x: x); f(1); f(1); f.cache_info()', case_6)
show("lru_cache(maxsize='a')", lambda: (lru_cache(maxsize='a')))
show('lru_cache(maxsize=-5)(len).cache_info()', lambda: (lru_cache(maxsize=-5)(len).cache_info()))
def case_7():
    f = lru_cache()(len)
    f('ab')
    f.cache_clear()
    return (f.cache_info())
show("f = lru_cache()(len); f('ab'); f.cache_clear(); f.cache_info()", case_7)
def case_8():
    f = lru_cache(typed=True)(lambda x: x)
    f(1)
    f(1.0)
    return (f.cache_info())
show('f = lru_cache(typed=True)(lambda x: x); f(1); f(1.0); f.cache_info()', case_8)
def case_9():
    f = lru_cache()(lambda x: x)
    return (f([1]))
show('f = lru_cache()(lambda x: x); f([1])', case_9)
def case_10():
    f = lru_cache()(lambda x: x)
    return (f.cache_parameters())
show('f = lru_cache()(lambda x: x); f.cache_parameters()', case_10)
show('sorted([3, 1, 2], key=cmp_to_key(lambda a, b: b - a))', lambda: (sorted([3, 1, 2], key=cmp_to_key(lambda a, b: b - a))))
show('cmp_to_key()', lambda: (cmp_to_key()))
show('functools.WRAPPER_ASSIGNMENTS', lambda: (functools.WRAPPER_ASSIGNMENTS))
show('functools.WRAPPER_UPDATES', lambda: (functools.WRAPPER_UPDATES))
def base(x):
    "doc of base"
    return x
@wraps(base)
def w(*a):
    return base(*a)
show('(w.__name__, w.__doc__, w.__wrapped__ is base, w(3))', lambda: ((w.__name__, w.__doc__, w.__wrapped__ is base, w(3))))
show('functools.update_wrapper(lambda: 1, base).__name__', lambda: (functools.update_wrapper(lambda: 1, base).__name__))
@total_ordering
class O:
    def __init__(self, v): self.v = v
    def __eq__(self, o): return self.v == o.v
    def __lt__(self, o): return self.v < o.v
show('(O(1) <= O(2), O(2) >= O(1), O(1) > O(2))', lambda: ((O(1) <= O(2), O(2) >= O(1), O(1) > O(2))))
show("total_ordering(type('X', (), {}))", lambda: (total_ordering(type('X', (), {}))))
@singledispatch
def sd(x): return 'base'
@sd.register
def _(x: int): return 'int'
@sd.register(str)
def _(x): return 'str'
show("(sd(1), sd('a'), sd(1.5), sd(True))", lambda: ((sd(1), sd('a'), sd(1.5), sd(True))))
show('sd.dispatch(int) is sd.registry[int]', lambda: (sd.dispatch(int) is sd.registry[int]))
show('sorted(k.__name__ for k in sd.registry)', lambda: (sorted(k.__name__ for k in sd.registry)))
class CP:
    @cached_property
    def v(self):
        print('computing')
        return 5
c = CP()
show('(c.v, c.v)', lambda: ((c.v, c.v)))
K = cmp_to_key(lambda a, b: (a > b) - (a < b))
for args, kwargs in [((), {}), ((1, 2), {}), ((), {'foo': 1}), ((), {'obj': 1}), ((1,), {'obj': 2}), ((1,), {'foo': 2}), ((1, 2, 3), {})]:
    show(f'K(*{args!r}, **{kwargs!r})', lambda: K(*args, **kwargs).obj)
