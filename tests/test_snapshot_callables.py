"""lru_cache contents and the attributes of partials survive export and import."""

from quorvane import Interpreter


def run(interp, code):
    result = interp.execute(code)
    assert result.error is None, result.error
    return result.stdout


def moved(code):
    source = Interpreter()
    run(source, code)
    target = Interpreter()
    target.import_state(source.export_state())
    return target


def test_lru_cache_keeps_its_entries_counts_and_order():
    target = moved("""
import functools
@functools.lru_cache(maxsize=3)
def f(x, y=0):
    print('computing', x)
    return x * 2
f(1); f(2); f(1); f(5, y=1)
""")
    # 3 evicts the least recently used entry, (5, y=1), which is then computed again.
    assert run(target, "print(f.cache_info())\nprint(f(1), f(2), f(3), f(5, y=1))\n"
                       "print(f.cache_info())") == (
        "CacheInfo(hits=1, misses=3, maxsize=3, currsize=3)\ncomputing 3\ncomputing 5\n"
        "2 4 6 10\nCacheInfo(hits=3, misses=5, maxsize=3, currsize=3)\n"
    )


def test_lru_cache_entries_that_cannot_be_written_are_left_out():
    target = moved("""
import functools
@functools.lru_cache
def f(x):
    return x
_t = ()
for _ in range(200): _t = (_t,)
f(1); f(_t)
""")
    assert run(target, "print(f.cache_info().currsize, f(1))") == "1 1\n"


def test_lru_cache_keeps_the_name_of_its_cache_parameters():
    # CPython's cache_parameters is a lambda of lru_cache itself for @lru_cache, and of its
    # decorating function for @lru_cache(...) and @cache.
    target = moved("""
import functools
a = functools.lru_cache(abs)
b = functools.lru_cache(maxsize=4)(abs)
c = functools.cache(abs)
""")
    assert run(target, "for w in [a, b, c]: print(w.cache_parameters.__qualname__)") == (
        "lru_cache.<locals>.<lambda>\n"
        "lru_cache.<locals>.decorating_function.<locals>.<lambda>\n"
        "lru_cache.<locals>.decorating_function.<locals>.<lambda>\n"
    )


def test_partial_attributes_survive():
    target = moved("""
import functools
p = functools.partial(max, 1)
p.label = 'biggest'
w = functools.wraps(min)(functools.partial(min, 0))
""")
    assert run(target, "print(p.label, p(5), w.__name__, w.__wrapped__ is min, w(3))") == (
        "biggest 5 min True 0\n"
    )


def test_lambda_and_wrapper_attributes_survive():
    made = """
import functools
def deco(f):
    @functools.wraps(f)
    def w(*a):
        return f(*a)
    return w
lam = lambda: 1
lam.__doc__, lam.__name__, lam.__qualname__, lam.tag = 'ld', 'renamed', 'Q.renamed', 'T'
wrapped_lambda = deco(lam)
@deco
def g(x=4):
    "doc of g"
    return x
g.extra = 5
def plain():
    pass
plain.attr = [1, 2]
v = vars(plain)
"""
    shown = """
for f in (lam, wrapped_lambda, g, plain):
    print(f.__name__, f.__qualname__, f.__doc__, sorted(vars(f)), getattr(f, '__wrapped__', f)())
print(wrapped_lambda.__wrapped__ is lam, g.__wrapped__.__name__, v is vars(plain))
v['added'] = 9
print(plain.added, plain.attr)
"""
    source = Interpreter()
    run(source, made)
    target = moved(made)
    assert run(target, shown) == run(source, shown)
    assert run(source, "print(vars(lam), wrapped_lambda.tag)") == "{'tag': 'T'} T\n"
