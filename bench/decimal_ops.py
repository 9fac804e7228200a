"""Decimal against the host: construction, arithmetic on small and mid-size values, quantize,
comparisons and hashing, str() and format(), context operations, sum() and an invoice program,
each a loop run in this process by both sides, interleaved, best of several rounds, with their
outputs compared; the figure is our time over the host's."""

import argparse
import math

import inprocess

PRELUDE = """
from decimal import Decimal, getcontext, localcontext, Context, ROUND_HALF_UP, ROUND_DOWN
D = Decimal
small = [D(i) / 4 for i in range(1, 201)]
mid = [D(i * 7919) / D(97) for i in range(1, 201)]
CENT = D("0.01")
"""

ROWS = {
    "Decimal(int)": "out = [D(i) for i in range(N)]\nprint(out[-1])",
    "Decimal(str)": "out = [D('12.34') for i in range(N)]\nprint(out[-1])",
    "Decimal(float)": "out = [D(0.1) for i in range(N)]\nprint(out[-1])",
    "issue: D(i) * D('1.07') / 3": (
        "r = D(0)\nfor i in range(N):\n    r = D(i) * D('1.07') / 3\nprint(r)"
    ),
    "small + -": (
        "acc = D(0)\nfor i in range(N):\n    a = small[i % 200]\n    acc = acc + a - small[(i * 7) % 200]\n"
        "print(acc)"
    ),
    "small * /": (
        "acc = D(1)\nfor i in range(N):\n    a = small[i % 200]\n    acc = a * small[(i * 7) % 200] / 3\n"
        "print(acc)"
    ),
    "small // %": (
        "q = r = 0\nfor i in range(N):\n    a = small[i % 200] * 100\n    b = small[(i * 7) % 200]\n"
        "    q = a // b\n    r = a % b\nprint(q, r)"
    ),
    "mid + - * /": (
        "acc = D(0)\nfor i in range(N):\n    a = mid[i % 200]\n    b = mid[(i * 7) % 200]\n"
        "    acc = (a + b) * (a - b) / b\nprint(acc)"
    ),
    "mid // %": (
        "q = r = 0\nfor i in range(N):\n    a = mid[i % 200] * 1000\n    b = mid[(i * 7) % 200]\n"
        "    q = a // b\n    r = a % b\nprint(q, r)"
    ),
    "quantize (money)": (
        "q = 0\nfor i in range(N):\n    q = (small[i % 200] * D('1.19')).quantize(CENT, rounding=ROUND_HALF_UP)\n"
        "print(q)"
    ),
    "compare and hash": (
        "n = 0\nh = 0\nfor i in range(N):\n    a = small[i % 200]\n    b = mid[i % 200]\n"
        "    if a < b: n += 1\n    if a == small[(i * 3) % 200]: n += 1\n    h ^= hash(a)\n"
        "print(n, h)"
    ),
    "str()": "s = ''\nfor i in range(N):\n    s = str(mid[i % 200])\nprint(s)",
    "format()": (
        "s = ''\nfor i in range(N):\n    s = f'{small[i % 200]:>12.2f} {mid[i % 200]:,.3f}'\nprint(s)"
    ),
    "localcontext/getcontext": (
        "r = 0\nfor i in range(N // 4):\n    with localcontext() as ctx:\n        ctx.prec = 10\n"
        "        r = mid[i % 200] / 7\n    p = getcontext().prec\nprint(r, p)"
    ),
    "sum of Decimals": "t = 0\nfor k in range(N // 200):\n    t = sum(small) + sum(mid)\nprint(t)",
    "invoice": """
rates = [D('0.07'), D('0.19'), D('0.05')]
lines = []
total = D(0)
tax = D(0)
for i in range(N // 4):
    price = D(f'{(i * 37) % 5000}.{i % 100:02d}')
    qty = (i % 9) + 1
    net = (price * qty).quantize(CENT, rounding=ROUND_HALF_UP)
    t = (net * rates[i % 3]).quantize(CENT, rounding=ROUND_HALF_UP)
    total += net
    tax += t
    if net > D(1000) and i % 50 == 0:
        lines.append(f'{i:6d} {qty:2d} x {price:>9} = {net:>12,.2f} tax {t:>10}')
grand = (total + tax).quantize(CENT)
print(len(lines), lines[-1], total, tax, f'{grand:,}')
""",
}


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/py", help="the CMake build directory")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("-n", type=int, default=20000, help="iterations per row")
    parser.add_argument("--only", default="", help="run only rows whose name contains this")
    args = parser.parse_args()
    quorvane = inprocess.load(args.build)
    config = quorvane.Config(max_operations=10**12, max_memory_bytes=2**33,
                             max_while_iterations=10**12, max_stdout_bytes=1 << 24)
    print(f"-- decimal ({inprocess.TOOLS_NOTE}; N = {args.n})", flush=True)
    ratios = []
    for name, body in ROWS.items():
        if args.only not in name:
            continue
        source = PRELUDE + f"N = {args.n}\n" + body
        code = compile(source, name, "exec")
        host_out, ours_out = [], []

        def host():
            import contextlib
            import io

            out = io.StringIO()
            namespace = {"__name__": "__main__"}
            with contextlib.redirect_stdout(out):
                exec(code, namespace)
            host_out.append(out.getvalue())
            # A run starts in the default context, as a fresh interpreter's does.
            import decimal

            decimal.setcontext(decimal.Context())
            return namespace

        interpreters = [inprocess.interpreter(quorvane, config) for _ in range(args.rounds)]

        def sandbox():
            result = interpreters.pop().execute(source)
            ours_out.append(result.stdout if result.ok else f"<error: {result.error!r}>")
            return result

        best = inprocess.best_of({"host": host, "ours": sandbox}, args.rounds)
        ratio = best["ours"] / best["host"]
        if host_out[-1] != ours_out[-1]:
            print(f"{name:28} OUTPUT DIFFERS: {ours_out[-1][-200:]!r} vs {host_out[-1][-200:]!r}",
                  flush=True)
            continue
        ratios.append(ratio)
        print(f"{name:28} host {best['host'] * 1e3:8.2f} ms  ours {best['ours'] * 1e3:8.2f} ms  "
              f"ratio {ratio:5.2f}x", flush=True)
    if ratios:
        mean = math.exp(sum(math.log(r) for r in ratios) / len(ratios))
        print(f"{'decimal geometric mean':28} {mean:.2f}x (worst {max(ratios):.2f}x)", flush=True)


if __name__ == "__main__":
    main()
