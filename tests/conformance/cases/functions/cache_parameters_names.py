import functools
def f(x): return x
for w in [functools.lru_cache(f), functools.lru_cache()(f), functools.lru_cache(maxsize=3, typed=True)(f), functools.cache(f), functools.lru_cache(None)(f)]:
    p = w.cache_parameters
    print(p.__name__, p.__qualname__, p())
