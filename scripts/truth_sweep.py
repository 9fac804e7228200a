"""Sweep of truth tests: random nestings of and, or, not, if-expressions and comparison chains,
written over one or several lines, in every context that takes a truth (if, while, assert,
if-expressions, comprehension conditions, match guards, values), at module level and in a
function body and a generator's, run by CPython 3.11 and by the sandbox. The operands log each call of their
`__bool__` and `__lt__`; every difference in the logs or values is a finding.

Usage: truth_sweep.py [--build DIR] [--seed S] [--count N] [--minutes M]
"""

import argparse
import pathlib
import random
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent

PRELUDE = """\
log = []
class T:
    def __init__(self, name, truth):
        self.name, self.truth = name, truth
    def __bool__(self):
        log.append(self.name)
        return self.truth
    def __lt__(self, other):
        log.append(self.name + '<' + other.name)
        return T(self.name + other.name, self.truth == other.truth)
    def __repr__(self):
        return self.name
a, b, c, d = T('a', True), T('b', False), T('c', True), T('d', False)
"""

LEAVES = ["a", "b", "c", "d", "True", "False", "0", "1"]
OBJECTS = ["a", "b", "c", "d"]


def expression(rng, depth):
    """A random truth expression as source, maybe broken over lines inside parentheses."""
    if depth <= 0 or rng.random() < 0.2:
        return rng.choice(LEAVES)
    shape = rng.random()
    if shape < 0.45:
        op = rng.choice([" and ", " or "])
        parts = [expression(rng, depth - 1) for _ in range(rng.choice([2, 2, 3]))]
        text = op.join(parts)
    elif shape < 0.6:
        text = "not " + expression(rng, depth - 1)
    elif shape < 0.8:
        text = "{} if {} else {}".format(
            expression(rng, depth - 1), expression(rng, depth - 1), expression(rng, depth - 1))
    else:
        text = " < ".join(rng.choice(OBJECTS) for _ in range(rng.choice([2, 3])))
    brk = "\n" if rng.random() < 0.25 else ""
    return "(" + brk + text + ")"


CONTEXTS = [
    "r = {e}",
    "if {e}:\n    r = 1\nelse:\n    r = 0",
    "if 0:\n    pass\nelif {e}:\n    r = 1",
    "while {e}:\n    r = 1\n    break",
    "try:\n    assert {e}\nexcept AssertionError:\n    r = 'failed'",
    "r = 1 if {e} else 0",
    "r = [1 for _ in [0] if {e}]",
    "r = not {e}",
    "r = {e} or 'x'",
    "r = {e} and 'y'",
    "r = ({e}, 1)",
    "match 0:\n    case _ if {e}:\n        r = 1",
    "r = (lambda: {e})()",
    "r = list(x for x in [0] if {e})",
]


def indent(text, by):
    return "\n".join(by + line if line else line for line in text.split("\n"))


def program(rng, cases):
    """The program's source and the source of each of its cases."""
    out = [PRELUDE]
    for i in range(cases):
        e = expression(rng, rng.choice([2, 3, 4]))
        body = rng.choice(CONTEXTS).format(e=e)
        body = "log.clear()\nr = None\n" + body + "\nprint({}, repr(r), log)".format(i)
        where = rng.random()
        if where < 0.4:
            out.append("def case{}():\n{}\ncase{}()".format(i, indent(body, "    "), i))
        elif where < 0.6:
            out.append("def case{}():\n    yield 0\n{}\n    yield 1\nlist(case{}())".format(
                i, indent(body, "    "), i))
        else:
            out.append(body)
    return "\n".join(out) + "\n", out[1:]


def run_cpython(src):
    p = subprocess.run([sys.executable, "-c", src], capture_output=True, text=True, timeout=60)
    return p.stdout + p.stderr


def run_sandbox(quorvane, src):
    r = quorvane.Interpreter().execute(src)
    return r.stdout + ("" if r.error is None else "ERROR: {}\n".format(r.error))


def first_difference(a, b):
    for x, y in zip(a.splitlines(), b.splitlines()):
        if x != y:
            return x, y
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=str(ROOT / "build" / "dev"))
    ap.add_argument("--seed", type=int, default=0)
    ap.add_argument("--count", type=int, default=50)
    ap.add_argument("--minutes", type=float, default=None)
    args = ap.parse_args()
    sys.path.insert(0, str(pathlib.Path(args.build).resolve() / "pkg"))
    import quorvane

    rng = random.Random(args.seed)
    deadline = time.time() + args.minutes * 60 if args.minutes else None
    programs = findings = 0
    while (deadline and time.time() < deadline) or (not deadline and programs < args.count):
        src, cases = program(rng, 40)
        expected, got = run_cpython(src), run_sandbox(quorvane, src)
        programs += 1
        if expected != got:
            findings += 1
            diff = first_difference(expected, got)
            n = diff[0].split(" ", 1)[0] if diff else "?"
            print("--- program {} differs at case {}:".format(programs, n))
            print("    cpython: {}\n    sandbox: {}".format(*(diff or (expected[-200:], got[-200:]))))
            if n.isdigit():
                print(cases[int(n)])
    print("{} programs of 40 cases, {} differing".format(programs, findings))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
