"""Sweep of the builtin and itertools iterators whose steps call a function or another
iterator, when that raises StopIteration(444): each is consumed by `yield from` (its value),
list(), next() and a for loop, at module level and in a generator, by CPython 3.11 and by the
sandbox; every difference is a finding.

Usage: stopiteration_sweep.py [--build DIR]
"""

import argparse
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

PRELUDE = """\
import itertools, functools
def f(*a):
    if 2 in a:
        raise StopIteration(444)
    return a[0]
class Raising:
    def __init__(self):
        self.n = 0
    def __iter__(self):
        return self
    def __next__(self):
        self.n += 1
        if self.n == 2:
            raise StopIteration(444)
        return self.n
def calls():
    it = iter([1, 2, 3])
    return lambda: f(next(it))
"""

# Each makes a fresh iterator whose second step raises StopIteration(444).
SOURCES = [
    "map(f, [1, 2, 3])", "map(f, [1, 2, 3], [1, 2, 3])", "filter(f, [1, 2, 3])",
    "zip(Raising(), [1, 2, 3])", "zip([1, 2, 3], Raising())", "enumerate(Raising())",
    "iter(calls(), None)", "map(f, Raising())", "map(f, [3, 2])",
    "itertools.starmap(f, [(1,), (2,), (3,)])", "itertools.takewhile(f, [1, 2, 3])",
    "itertools.dropwhile(lambda x: f(x) and False, [1, 2, 3])",
    "itertools.filterfalse(lambda x: not f(x), [1, 2, 3])", "itertools.accumulate([1, 2, 3], f)",
    "itertools.chain(Raising(), [9])", "itertools.islice(Raising(), 5)",
    "itertools.zip_longest(Raising(), [1, 2, 3])", "itertools.compress(Raising(), [1, 1, 1])",
    "itertools.pairwise(Raising())", "(x for x in map(f, [1, 2, 3]))",
    "(k for k, _ in itertools.groupby([1, 2, 3], f))",
]

CONSUMERS = [
    "def g():\n    r = yield from {s}\n    yield ('value', r)\nprint(list(g()))",
    "try:\n    print(list({s}))\nexcept Exception as e:\n    print(type(e).__name__, e)",
    "it = {s}\nout = []\ntry:\n    while True:\n        out.append(next(it))\n"
    "except StopIteration as e:\n    out.append(('stop', e.value))\n"
    "except Exception as e:\n    out.append((type(e).__name__, str(e)))\nprint(out)",
    "out = []\ntry:\n    for x in {s}:\n        out.append(x)\nexcept Exception as e:\n"
    "    out.append(type(e).__name__)\nprint(out)",
    "print(sorted(list({s})) if False else next({s}, 'default'))",
]


def program():
    parts = [PRELUDE]
    for s in SOURCES:
        for c in CONSUMERS:
            parts.append("print({!r})".format("## " + s))
            body = c.format(s=s)
            parts.append("try:\n" + "\n".join("    " + l for l in body.split("\n")) +
                         "\nexcept Exception as e:\n    print('outer', type(e).__name__, e)")
    return "\n".join(parts) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=str(ROOT / "build" / "dev"))
    args = ap.parse_args()
    sys.path.insert(0, str(pathlib.Path(args.build).resolve() / "pkg"))
    import quorvane

    src = program()
    expected = subprocess.run([sys.executable, "-c", src], capture_output=True, text=True,
                              timeout=60).stdout
    r = quorvane.Interpreter().execute(src)
    got = r.stdout + ("" if r.error is None else "ERROR: {}\n".format(r.error))
    findings = 0
    label = ""
    for x, y in zip(expected.splitlines(), got.splitlines()):
        if x.startswith("## ") and x == y:
            label = x
        elif x != y:
            findings += 1
            print("--- {}\n    cpython: {}\n    sandbox: {}".format(label, x, y))
    if len(expected.splitlines()) != len(got.splitlines()):
        findings += 1
        print("--- the outputs differ in length")
    print("{} sources x {} consumers, {} differing".format(len(SOURCES), len(CONSUMERS), findings))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
