# Partials, reduce, cache wrappers with their statistics, single dispatch and wraps.
from functools import cmp_to_key
import functools
from functools import partial, reduce, lru_cache, cache, singledispatch, wraps

def g(*a, **k):
    return a, k
p = partial(partial(g, 1, x=1), 2, x=2)
print(p.func is g, p.args, p.keywords, p(3, x=3, y=4))
print(reduce(lambda a, b: a * b, range(1, 6)), reduce(lambda a, b: a + b, [], 10), reduce(max, [7]))

@lru_cache(maxsize=None)
def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)
print(fib(30))
info = fib.cache_info()
print(info.hits, info.misses, info.maxsize, info.currsize)
fib.cache_clear()
print(fib.cache_info().currsize)

@lru_cache
def f(x, y=0):
    return x
f(1); f(1.0); f(True); f(x=1); f(1, y=2); f(y=2, x=1)
i = f.cache_info()
print(i.hits, i.misses, i.maxsize, i.currsize)

@lru_cache(maxsize=2)
def sq(x):
    print("compute", x)
    return x * x
sq(1); sq(2); sq(1); sq(3); sq(2); sq(1)
print(sq.cache_info().hits, sq.cache_info().misses)

@cache
def h(x):
    return x + 1
print(h(1), h(1), h.cache_info().hits, h.__wrapped__(5), h.__name__)

@singledispatch
def show(x):
    return "default"
@show.register(int)
def _(x):
    return "int"
@show.register
def _(x: str):
    return "str"
@show.register(list)
def _(x):
    return "list"
class A: pass
class B(A): pass
show.register(A, lambda x: "A")
print(show(1), show(True), show("s"), show([1]), show(1.5), show(A()), show(B()), show.__name__)

def deco(fn):
    @wraps(fn)
    def inner(*a):
        "inner doc"
        return fn(*a)
    return inner
@deco
def named(x):
    "named doc"
    return x
print(named.__name__, named.__doc__, named(4), named.__wrapped__(5))
for fn in [lambda: partial(), lambda: partial(5), lambda: reduce(lambda a, b: a, []), lambda: reduce(1), lambda: lru_cache("x"), lambda: singledispatch(), lambda: show()]:
    try:
        print(fn())
    except TypeError as e:
        print("TypeError", e)
print(sorted([3, 1, 2], key=partial(lambda k, x: k * x, -1)))
K = cmp_to_key(lambda a, b: a - b)
k = K(3)
print(k.obj, sorted([3, 1, 2], key=cmp_to_key(lambda a, b: b - a)), K(1) < K(2), K(2) == K(2), max([1, 5, 2], key=K))
words = ["bb", "a", "ccc"]
print(sorted(words, key=cmp_to_key(lambda x, y: len(x) - len(y))))
for f in [lambda: k < 1, lambda: cmp_to_key()]:
    try:
        f()
    except TypeError as e:
        print("TypeError", e)
