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
f(1); f(range(2**70))
""")
    assert run(target, "print(f.cache_info().currsize, f(1))") == "1 1\n"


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
