# lru_cache keys: typed caches tell 1, 1.0 and True apart, untyped ones do not; the order of eviction.
import functools
@functools.lru_cache(typed=True)
def f(x, y=0): return (x, y)
print(f(1), f(1.0), f(True), f(1, y=2), f(1, y=2.0), f.cache_info())
@functools.lru_cache()
def g(x, y=0): return (x, y)
print(g(1), g(1.0), g(True), g(1, y=2), g(1, y=2.0), g.cache_info())
@functools.lru_cache(maxsize=2)
def h(x): return x
h(1); h(2); h(1); h(3)
print(h.cache_info(), h(2), h.cache_info())
print(f.__wrapped__(7), f.__name__, f.cache_parameters())
