# The names a wrapper shows are those of what it wraps, through wrappers of wrappers.
import functools


def g(a: int) -> str:
    "doc of g"


x = g
for i in range(6):
    x = functools.lru_cache(x) if i % 2 else staticmethod(x)
for w in [x, classmethod(x), functools.lru_cache(x)]:
    print(type(w).__name__, w.__name__, w.__qualname__, w.__module__, w.__doc__,
          w.__annotations__)
print(functools.lru_cache(lambda a: 0).__annotations__)
