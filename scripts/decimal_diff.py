"""Differential check of the decimal arithmetic: random operations (arithmetic, comparisons,
hashing, quantize, rounding, text and format) under random contexts (precision, rounding,
exponent limits, clamping, traps) over random operands (small and long coefficients, exponents
near the limits, zeros of both signs, infinities, quiet and signalling NaNs, ints and bools),
run in batches by the host CPython 3.11's decimal and by the sandbox in this process. Each case
prints its result or the exception raised, and the context after it (the flags raised); every
line that differs is reported with the case's source.

Usage: decimal_diff.py [--build DIR] [--minutes M] [--seed S] [--batch N]
"""

import argparse
import contextlib
import decimal
import io
import pathlib
import random
import re
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "bench"))

import inprocess  # noqa: E402

PRECISIONS = [1, 2, 3, 4, 5, 6, 9, 12, 15, 18, 19, 20, 27, 28, 29, 30, 36, 37, 38, 39, 40, 50]
ROUNDINGS = ["ROUND_UP", "ROUND_DOWN", "ROUND_CEILING", "ROUND_FLOOR", "ROUND_HALF_UP",
             "ROUND_HALF_DOWN", "ROUND_HALF_EVEN", "ROUND_05UP"]
SIGNALS = ["Clamped", "DivisionByZero", "Inexact", "InvalidOperation", "Overflow", "Rounded",
           "Subnormal", "Underflow", "FloatOperation"]
SPECIALS = ["NaN", "-NaN", "sNaN", "NaN12", "Infinity", "-Infinity", "0", "-0", "0E-30",
            "-0E+12", "0.000"]
BINARY = ["+", "-", "*", "/", "//", "%"]
COMPARE = ["<", "<=", "==", "!=", ">", ">="]
FORMATS = ["", ".2f", ">12.3f", ",.2f", "e", ".3e", "g", ".5g", "%", ".1%", "+.4f", "_.0f",
           "020.6f", "n", "E", "G"]


def coefficient(rng: random.Random) -> str:
    digits = rng.choice([1, 1, 2, 3, 5, 8, 12, 18, 19, 20, 27, 28, 29, 37, 38, 39, 45])
    if rng.random() < 0.2:
        return rng.choice(["1", "5", "9" * digits, "1" + "0" * digits, "5" + "0" * digits])
    first = str(rng.randint(1, 9))
    return first + "".join(str(rng.randint(0, 9)) for _ in range(digits - 1))


def operand(rng: random.Random, emax: int) -> str:
    """Source text of a random operand."""
    roll = rng.random()
    if roll < 0.08:
        return f"D({rng.choice(SPECIALS)!r})"
    if roll < 0.16:
        return str(rng.choice([0, 1, -1, 2, 3, 7, 10, -12, 100, 2**63, -(2**64), 10**20, 999]))
    if roll < 0.18:
        return rng.choice(["True", "False"])
    sign = "-" if rng.random() < 0.4 else ""
    c = coefficient(rng)
    if rng.random() < 0.15:
        exponent = rng.choice([emax, -emax, emax - len(c), -emax - 30, emax + 1])
    else:
        exponent = rng.randint(-40, 12)
    return f"D('{sign}{c}E{exponent}')"


def context(rng: random.Random) -> tuple[str, int]:
    prec = rng.choice(PRECISIONS)
    rounding = rng.choice(ROUNDINGS)
    if rng.random() < 0.7:
        emin, emax = -999999, 999999
    else:
        emax = rng.randint(prec, prec + 40)
        emin = -rng.randint(0, 40)
    clamp = 1 if rng.random() < 0.15 else 0
    traps = rng.sample(SIGNALS, rng.choice([0, 0, 1, 2, 3]))
    if rng.random() < 0.6:
        traps += ["InvalidOperation", "DivisionByZero", "Overflow"]
    trap_list = ", ".join(sorted(set(traps)))
    return (f"Context(prec={prec}, rounding={rounding}, Emin={emin}, Emax={emax}, "
            f"clamp={clamp}, traps=[{trap_list}])", emax)


def operation(rng: random.Random, emax: int) -> str:
    a, b = operand(rng, emax), operand(rng, emax)
    roll = rng.random()
    if roll < 0.45:
        return f"{a} {rng.choice(BINARY)} {b}"
    if roll < 0.55:
        return f"{a} {rng.choice(COMPARE)} {b}"
    if roll < 0.62:
        return f"hash({a})"
    # The receiver of a method is a Decimal.
    a = f"D({a})"
    if roll < 0.75:
        rounding = rng.choice(ROUNDINGS + ["None"])
        return f"{a}.quantize({b}, rounding={rounding})"
    if roll < 0.80:
        return f"sum([{a}, {b}, {operand(rng, emax)}])"
    if roll < 0.85:
        return f"{rng.choice(['-', '+', 'abs'])}({a})"
    if roll < 0.90:
        return f"str({a}), repr({a})"
    if roll < 0.95:
        # Fixed-point text of exponents near the limits would be megabytes long.
        return f"format(D({operand(rng, 30)}), {rng.choice(FORMATS)!r})"
    if roll < 0.97:
        return f"round({a}, {rng.randint(-3, 5)})"
    return f"divmod({a}, {b})"


PRELUDE = (
    f"from decimal import Decimal, Context, setcontext, {', '.join(ROUNDINGS + SIGNALS)}\n"
    "D = Decimal\n"
    "def show(i, f, c):\n"
    "    try:\n"
    "        r = repr(f())\n"
    "    except Exception as e:\n"
    "        r = type(e).__name__ + ': ' + str(e)\n"
    "    print(i, r, repr(c))\n"
)


def batch(rng: random.Random, n: int) -> tuple[str, list[str]]:
    cases, lines = [], [PRELUDE]
    for i in range(n):
        ctx, emax = context(rng)
        op = operation(rng, emax)
        cases.append(f"setcontext({ctx}); {op}")
        lines.append(f"c = {ctx}\nsetcontext(c)\nshow({i}, lambda: ({op}), c)\n")
    return "".join(lines), cases


NAN_HASH = re.compile(r".*; hash\(D\('-?NaN")


def host_run(source: str) -> str:
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        exec(compile(source, "<decimal_diff>", "exec"), {"__name__": "__main__"})
    decimal.setcontext(decimal.Context())
    return out.getvalue()


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/dev", help="the CMake build directory")
    parser.add_argument("--minutes", type=float, default=1.0)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--batch", type=int, default=300, help="cases per program")
    parser.add_argument("--batches", type=int, default=0, help="stop after this many (0: none)")
    args = parser.parse_args()
    quorvane = inprocess.load(args.build)
    config = quorvane.Config(max_operations=10**9, max_memory_bytes=1 << 30,
                             max_stdout_bytes=1 << 28)
    rng = random.Random(args.seed)
    deadline = time.monotonic() + args.minutes * 60
    total = differing = 0
    batches = 0
    while time.monotonic() < deadline and (args.batches == 0 or batches < args.batches):
        batches += 1
        source, cases = batch(rng, args.batch)
        expected = host_run(source).splitlines()
        result = quorvane.Interpreter(config=config).execute(source)
        got = result.stdout.splitlines()
        if not result.ok:
            got.append(f"<error {result.error!r}>")
        for i, case in enumerate(cases):
            want = expected[i] if i < len(expected) else "<missing>"
            have = got[i] if i < len(got) else "<missing>"
            # A NaN hashes by its identity.
            if want != have and not NAN_HASH.match(case):
                differing += 1
                print(f"DIFFERS: {case}\n  host: {want}\n  ours: {have}", flush=True)
        total += len(cases)
    print(f"{total} cases, {differing} differing (seed {args.seed})")
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
