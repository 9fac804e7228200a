"""The per-item steps of the builtin iterators and the lazy itertools, through every consumer
(a for loop, list(), sum(), next(), a nested itertool), give what CPython gives: the items, the
end, and the exceptions raised on the way."""

import contextlib
import io
import re

import pytest

from quorvane import Interpreter

SOURCES = {
    "list": "iter([1, 2, 3, 4, 5, 6, 7])",
    "tuple": "iter((1, 2, 3, 4, 5, 6, 7))",
    "str": "iter('abcdefg')",
    "generator": "(x for x in range(1, 8))",
    "map": "map(abs, [-1, 2, -3, 4, -5, 6, -7])",
    "islice": "itertools.islice(range(1, 100), 7)",
}

WRAPPERS = [
    "itertools.islice({s}, 1, None, 2)",
    "itertools.islice({s}, 5)",
    "itertools.chain({s}, 'xy', ())",
    "itertools.chain.from_iterable([{s}, [9]])",
    "itertools.takewhile(lambda v: v != 5 and v != 'e', {s})",
    "itertools.dropwhile(lambda v: v in (1, 2, 'a'), {s})",
    "itertools.filterfalse(lambda v: v in (3, 'c'), {s})",
    "itertools.accumulate({s})",
    "itertools.pairwise({s})",
    "itertools.starmap(lambda *a: a, zip({s}, {s}))",
    "((k, list(g)) for k, g in itertools.groupby({s}, lambda v: str(v) < '4'))",
    "itertools.compress({s}, [1, 0, 1, 1, 0, 1])",
    "itertools.compress('abcdefghij', {s})",
    "itertools.zip_longest({s}, 'ab', fillvalue=0)",
    "itertools.zip_longest('abcdefghij', {s})",
    "(lambda a, b: itertools.chain(itertools.islice(a, 2), b, a))(*itertools.tee({s}))",
    "filter(lambda v: v not in (2, 'b'), {s})",
    "zip({s}, itertools.count())",
    "enumerate({s})",
]

CONSUMERS = [
    "print([x for x in IT])",
    "out = []\nfor x in IT:\n    out.append(x)\nprint(out)",
    "print(list(IT))",
    "it = IT\nprint(next(it), next(it, None), list(it), next(it, 'end'))",
    "print(list(itertools.islice(IT, 1, 4)), list(itertools.chain(IT)))",
]


def run_host(code):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        try:
            exec(code, {})
        except Exception as e:  # the sandbox reports the same exception in its error
            print(f"ERR {type(e).__name__}: {e}")
    return out.getvalue()


def run_ours(code):
    r = Interpreter().execute(code)
    text = r.stdout
    if r.error:
        text += "ERR " + re.sub(r" \(at line \d+\)$", "", str(r.error)) + "\n"
    return text


@pytest.mark.parametrize("wrapper", WRAPPERS)
def test_wrapped_iterators_give_cpythons_items_through_every_consumer(wrapper):
    lines = ["import itertools"]
    for source in SOURCES.values():
        for consumer in CONSUMERS:
            expr = wrapper.format(s=source)
            try:
                eval(expr, {"itertools": __import__("itertools")})
            except TypeError:
                continue
            lines.append(consumer.replace("IT", expr))
    code = "\n".join(lines)
    assert run_ours(code) == run_host(code)


@pytest.mark.parametrize(
    "code",
    [
        # A StopIteration raised on the way through an itertool's step ends the loop.
        "def p(v):\n    if v == 3: raise StopIteration\n    return True\n"
        "for x in itertools.takewhile(p, [1, 2, 3, 4]):\n    print(x)\nprint('after')",
        # Any other exception passes out of the loop with its message.
        "for x in itertools.islice(map(lambda v: 1 // v, [2, 1, 0, 3]), None):\n    print(x)",
        # A subclass whose __next__ wraps the library's, and one that changes the items.
        "class S(itertools.islice):\n    def __next__(self):\n        return -super().__next__()\n"
        "print([x for x in S(range(10), 0, None, 3)], list(S('ab', 1)) if False else 0)",
        "class C(itertools.chain):\n    pass\nprint([x for x in C([1], (2,), 'c')], sum(C([1], [2])))",
        # Nested itertools step each other directly; a generator's exhaustion is seen once.
        "g = (i for i in range(10))\nit = itertools.islice(itertools.chain(g, g), 2, None, 3)\n"
        "print(list(it), list(g), next(it, 'done'))",
        # islice over a list read in place sees the items appended on the way, and keeps its
        # count up to its stop.
        "L = [1, 2, 3]\nit = itertools.islice(iter(L), 1, 9, 2)\nout = []\nfor x in it:\n"
        "    out.append(x)\n    L.append(x * 10)\nprint(out, L, list(it), next(it, 'end'))",
        "import sys\nit = itertools.islice(iter('abcdefg'), 2, sys.maxsize)\n"
        "print(next(it), list(itertools.islice(it, 2)), list(it), list(itertools.islice((1, 2), 5)))",
        # A tuple and a str iterator keep their place when the loop over them breaks.
        "t = iter((1, 2, 3, 4))\nfor x in t:\n    if x == 2: break\nprint(list(t), list(t))\n"
        "s = iter('héllo')\nfor c in s:\n    if c == 'é': break\nprint(''.join(s))",
    ],
)
def test_steps_end_and_fail_as_cpythons(code):
    code = "import itertools\n" + code
    assert run_ours(code) == run_host(code)


def test_live_itertools_resume_after_a_snapshot():
    setup = (
        "import itertools\n"
        "z = itertools.zip_longest('abc', iter([1]), fillvalue='-')\n"
        "c = itertools.compress(iter('abcdef'), itertools.cycle([1, 0]))\n"
        "s = itertools.islice(iter(range(20)), 1, None, 4)\n"
        "d = iter({'x': 1, 'y': 2, 'z': 3}.items())\n"
        "firsts = [next(z), next(c), next(s), next(d)]"
    )
    probe = "print(firsts, list(z), list(c), list(s), list(d))"
    first = Interpreter()
    assert first.execute(setup).error is None
    second = Interpreter()
    second.import_state(first.export_state())
    expected = run_host(setup + "\n" + probe)
    assert first.execute(probe).stdout == expected
    assert second.execute(probe).stdout == expected
