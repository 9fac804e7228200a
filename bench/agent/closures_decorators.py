# Decorators, closures and functools helpers as agents write them.
import functools


def counted(fn):
    @functools.wraps(fn)
    def wrapper(*args, **kwargs):
        wrapper.calls += 1
        return fn(*args, **kwargs)
    wrapper.calls = 0
    return wrapper


def clamp(low, high):
    def decorate(fn):
        def inner(x):
            return max(low, min(high, fn(x)))
        return inner
    return decorate


@counted
def area(w, h=1):
    return w * h


@clamp(0, 100)
def percent(x):
    return x * 3 - 20


def make_accumulator():
    total = 0
    def add(x):
        nonlocal total
        total += x
        return total
    return add


@functools.lru_cache(maxsize=None)
def ways(n):
    return 1 if n < 2 else ways(n - 1) + ways(n - 2)


acc = make_accumulator()
scale = functools.partial(area, h=3)
result = 0
for i in range(40000):
    result += area(i % 10, h=2) + percent(i % 50) + scale(i % 7)
    acc(i)
    key = functools.reduce(lambda a, b: a * 31 + b, (i, i + 1, i + 2)) % 97
    result += key
ways.cache_clear()
print(result, area.calls, area.__name__, acc(0), ways(90), ways.cache_info().hits)
