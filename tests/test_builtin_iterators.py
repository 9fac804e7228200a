"""Builtin iterators in the sandbox: freed with their last reference, charged to memory while
they live, and bounded by the limits even when they never end."""

import pytest

from quorvane import Config, Interpreter


def test_iterators_are_freed_with_their_last_reference():
    interp = Interpreter()
    interp.execute("xs = [1, 2, 3]")
    before = interp.accounted_bytes()
    result = interp.execute(
        "for i in range(20000):\n"
        "    it = zip(iter(xs), map(str, xs), enumerate(reversed(xs)), filter(None, xs))\n"
        "    next(it)\n"
        "del it, i"
    )
    assert result.error is None
    assert interp.accounted_bytes() == before


def test_a_live_iterator_is_charged_and_a_cycle_through_it_is_collected():
    interp = Interpreter(config=Config(max_memory_bytes=1_000_000))
    before = interp.accounted_bytes()
    interp.execute("it = map(str, [1, 2])")
    assert interp.accounted_bytes() > before
    interp.execute("del it")
    assert interp.accounted_bytes() == before
    result = interp.execute(
        "for i in range(100000):\n"
        "    xs = [1]\n"
        "    xs.append(zip(iter(xs), enumerate(xs)))"
    )
    assert result.error is None


@pytest.mark.parametrize(
    "code",
    [
        "next(filter(None, iter(int, 1)))",
        "sum(iter(int, 1))",
        "any(map(bool, iter(int, 1)))",
        "for x in zip(iter(int, 1), iter(int, 1)): pass",
    ],
)
def test_endless_iterators_stop_at_the_operation_limit(code):
    result = Interpreter(config=Config(max_operations=20000)).execute(code)
    assert "exceeded maximum of 20000 operations" in str(result.error)


def test_an_endless_list_of_an_iterator_stops_at_the_memory_limit():
    result = Interpreter(config=Config(max_memory_bytes=2_000_000)).execute(
        "xs = list(map(str, iter(int, 1)))")
    assert "exceeds limit (2000000 bytes)" in str(result.error)


def test_iterators_survive_between_runs():
    interp = Interpreter()
    interp.execute("it = enumerate('abc')\nfirst = next(it)")
    interp.execute("rest = list(it)")
    assert interp.get_variable("first") == (0, "a")
    assert interp.get_variable("rest") == [(1, "b"), (2, "c")]


@pytest.mark.parametrize(
    "code",
    [
        "x = list(range(5_000_000))",
        "x = sorted(range(5_000_000))",
        "x = tuple(map(str, range(5_000_000)))",
        "x = list(zip(range(10**7), range(10**7)))",
        "x = list(reversed(range(10**7)))",
        "x = bytes(10**10)",
    ],
)
def test_big_results_are_refused_as_they_grow(code):
    result = Interpreter(config=Config(max_memory_bytes=10_000_000)).execute(code)
    assert "exceeds limit (10000000 bytes)" in str(result.error)


def test_reductions_walk_their_iterable_without_holding_it():
    interp = Interpreter(config=Config(max_memory_bytes=10_000_000))
    result = interp.execute("a = max(range(10**6))\nb = min(map(abs, range(-10**6, 1)))\n"
                            "c = sum(range(10**6))\nd = any(x > 10**6 for x in range(10**6))")
    assert result.error is None
    assert [interp.get_variable(n) for n in "abcd"] == [10**6 - 1, 0, sum(range(10**6)), False]


# Steps of str iterators, one-iterable maps and one-character membership, against the host's
# CPython: texts at the lengths where the searches change their scan, non-ASCII texts, and the
# errors a mapped function or a wrapped iterator raises mid-walk.
STR_STEPS = r"""
texts = ["", "a", "aeiou", "x" * 16 + "e", "x" * 17, "y" * 1023 + "!", "y" * 1024 + "!",
         "z" * 1025, "caf\u00e9 \u20ac!", "\u00e9" * 20 + "q"]
for t in texts:
    print(len(t), [c in t for c in "aeqxyz!\u00e9"], "" in t, "ey" in t)
it = iter("ab\u00e9c")
print(next(it), list(it), list(it))
it = iter("abc")
print(next(it), list(map(ord, it)), next(it, "end"))
print(list(map(ord, "h\u00e9\u20ac")), list(map(str.upper, "ab")), list(map(len, ["ab", ""])))
print(list(map(pow, [2, 3], (3, 2), [5])), list(filter(str.isdigit, "a1b2")),
      list(filter(len, ("", "x"))), sum(map(len, iter(("ab", "c")))), list(map(abs, (-1, 2))))
for bad in [lambda: list(map(ord, ["a", "bc"])), lambda: list(map(int, "1x")),
            lambda: list(map(ord, 5)),
            lambda: list(map(divmod, "ab", [1])), lambda: list(filter(len, [1]))]:
    try:
        bad()
    except Exception as e:
        print(type(e).__name__, e)
m = map(ord, "ab")
print(next(m), next(m), next(m, None), list(m))
# A StopIteration out of a function a builtin iterator or an itertools step calls ends a
# consumer's walk; next() without a default passes it on, values and all, and the iterator goes
# on afterwards.
import itertools
def stop(x):
    if x > 1:
        raise StopIteration(x)
    return x
print(list(map(stop, [1, 2, 1])), list(filter(stop, [1, 3])), sum(map(stop, [1, 1, 5])))
print(list(zip(map(stop, [1, 2]), "ab")), list(itertools.chain(map(stop, [2]), [7])))
print(dict(zip("ab", map(stop, [1, 2]))), list(itertools.starmap(stop, [(1,), (2,)])),
      list(itertools.takewhile(stop, [1, 2])), list(itertools.filterfalse(stop, [0, 2])),
      [k for k, _ in itertools.groupby([1, 2], stop)], list(iter(lambda: stop(2), 0)))
print([x for x in map(stop, [1, 9])], sorted(map(stop, [1, 4])), set(map(stop, [5])))
for x in map(stop, [1, 2, 0]):
    print("for", x)
m = map(stop, [1, 6, 1])
print(next(m))
try:
    next(m)
except StopIteration as e:
    print("next", e.value, next(m), next(map(stop, [3]), "default"))
"""


def test_str_steps_maps_and_one_char_membership_match_cpython():
    import contextlib
    import io

    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        exec(STR_STEPS, {})
    result = Interpreter().execute(STR_STEPS)
    assert result.error is None, result.error
    assert result.stdout == out.getvalue()
