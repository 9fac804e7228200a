# partial's func/args/keywords, attributes set on a partial, and lru_cache's info and wrappers.
import functools
def f(a, b=2, *c, **k): return (a, b, c, k)
p = functools.partial(f, 1, x=3)
print(p.func is f, p.args, p.keywords, repr(p)[:20])
print(p(5, y=1))
p.attr = 7; print(p.attr)
try: p.func = len
except AttributeError as e: print(e)
try: p.args = ()
except AttributeError as e: print(e)
try: del p.attr; print('deleted', hasattr(p, 'attr'))
except AttributeError as e: print(e)
q = functools.partial(functools.partial(f, 1, x=3), 9)
print(q.func is f, q.args, q.keywords)
r = functools.partial(f, 2)
r.tag = 1
print(functools.partial(r, 3).func is r)
print(repr(functools.partial(len)))
try: functools.partial()
except TypeError as e: print(e)
try: functools.partial(5)
except TypeError as e: print(e)
print(functools.partial(f, a=1).keywords)
print(type(p).__name__, isinstance(p, functools.partial), callable(p))
print(p == p, hash(p) == hash(p))
pm = functools.partialmethod(f, 1)
print(repr(pm)[:30])
class A:
    m = functools.partialmethod(f, 10)
print(A().m()[1:])
@functools.lru_cache(maxsize=2)
def g(x): return x * 2
print(g(1), g(2), g(1), g(3), g.cache_info())
g.cache_clear(); print(g.cache_info(), g.__wrapped__(5), g.__name__, g.__qualname__)
print(g.cache_parameters())
@functools.cache
def h(x): return x
h(1); h(1); print(h.cache_info(), h.cache_parameters())
@functools.lru_cache
def k(x): return x
print(k(3), k.cache_info())
try: functools.lru_cache(maxsize='a')
except TypeError as e: print(e)
print(functools.lru_cache(None)(len).cache_info())
print(g.__doc__, g.__module__)
w = functools.wraps(f)(lambda: 0)
print(w.__name__, w.__wrapped__ is f)
print(functools.reduce(lambda a, b: a + b, [1, 2, 3], 10))
try: functools.reduce(lambda a, b: a, [])
except TypeError as e: print(e)
print(functools.cmp_to_key(lambda a, b: a - b)(3) < functools.cmp_to_key(lambda a, b: a - b)(4))
