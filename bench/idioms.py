"""The idiom sweep: small programs of the everyday constructs of algorithm code (bulk copies,
builtin and module calls on small values, itertools' combinatorics, the usual loops,
comprehensions, closures, memo dicts, digit work, bisect and heapq), each a function `run()`
defined beforehand on both sides and timed in this process, interleaved, best of several rounds,
the sandbox with the benchmarks' host tool registered. A row above 1.3 is marked.
"""

import argparse

import inprocess

LIMIT = 1.3

PRELUDE = """
import bisect
import heapq
import itertools
import math
from functools import lru_cache

L1000 = list(range(1000))
T1000 = tuple(L1000)
L500 = [(i * 7919) % 1000 for i in range(500)]
WORDS = [f"w{i % 97}x{i}" for i in range(500)]
TEXT = " ".join(WORDS)
S1 = set(range(0, 60, 2))
S2 = set(range(0, 60, 3))
S3 = set(range(0, 60, 5))
"""

# (name, the body of `run()`).
CASES = [
    ("slice a[10:500] of a list", """
    a = L1000
    for _ in range(20000):
        b = a[10:500]
"""),
    ("slice a[10:500] of a tuple", """
    a = T1000
    for _ in range(20000):
        b = a[10:500]
"""),
    ("slice a[::2], a[::-1]", """
    a = L1000
    for _ in range(5000):
        b = a[::2]
        c = a[::-1]
"""),
    ("a + a of 500 items", """
    a = L500
    for _ in range(20000):
        b = a + a
"""),
    ("a * 4 of 500 items", """
    a = L500
    for _ in range(5000):
        b = a * 4
"""),
    ("list(a) of 500 items", """
    a = L500
    for _ in range(20000):
        b = list(a)
"""),
    ("tuple(a) of a list of 500", """
    a = L500
    for _ in range(20000):
        b = tuple(a)
"""),
    ("[*a] and (*a,)", """
    a = L500
    for _ in range(10000):
        b = [*a]
        c = (*a,)
"""),
    ("a.copy(), a[:]", """
    a = L500
    for _ in range(10000):
        b = a.copy()
        c = a[:]
"""),
    ("extend by 500 items", """
    a = L500
    for _ in range(2000):
        out = []
        for _ in range(10):
            out.extend(a)
"""),
    ("first, *rest = a", """
    a = L500
    for _ in range(20000):
        first, *rest = a
"""),
    ("sorted(a) of a sorted list", """
    a = sorted(L500)
    for _ in range(10000):
        b = sorted(a)
"""),
    ("small tuple unpack, swap", """
    x, y = 1, 2
    for _ in range(200000):
        x, y = y, x
        p = (x, y, x)
        a, b, c = p
"""),
    ("join permutations('0123456789', 7)", """
    n = 0
    for p in itertools.permutations('0123456789', 7):
        s = ''.join(p)
        n += 1
    return n
"""),
    ("for p in permutations(range(9))", """
    n = 0
    for p in itertools.permutations(range(9)):
        n += 1
    return n
"""),
    ("combinations(range(24), 4)", """
    n = 0
    for c in itertools.combinations(range(24), 4):
        n += c[0]
    return n
"""),
    ("product('abcd', repeat=8)", """
    n = 0
    for p in itertools.product('abcd', repeat=8):
        n += 1
    return n
"""),
    ("product of three ranges", """
    n = 0
    for i, j, k in itertools.product(range(40), range(40), range(40)):
        n += i ^ j ^ k
    return n
"""),
    ("bin(k), hex(k)", """
    for k in range(100000):
        a = bin(k)
        b = hex(k)
"""),
    ("math.gcd(k, 360)", """
    t = 0
    for k in range(200000):
        t += math.gcd(k, 360)
    return t
"""),
    ("math.isqrt(k)", """
    t = 0
    for k in range(200000):
        t += math.isqrt(k)
    return t
"""),
    ("pow(10, k % 20, m)", """
    t = 0
    m = 1000000007
    for k in range(200000):
        t += pow(10, k % 20, m)
    return t
"""),
    ("abs, divmod, min, max of ints", """
    t = 0
    for k in range(100000):
        q, r = divmod(k, 7)
        t += abs(q - r) + min(q, r) + max(k, 3)
    return t
"""),
    ("len, int, str on small values", """
    t = 0
    for k in range(100000):
        t += len(str(k)) + int("7")
    return t
"""),
    ("a.intersection(b, c) of small sets", """
    a, b, c = S1, S2, S3
    t = 0
    for _ in range(100000):
        t += len(a.intersection(b, c))
    return t
"""),
    ("set add, discard, in", """
    s = set()
    t = 0
    for k in range(100000):
        s.add(k % 100)
        if k % 3 in s:
            t += 1
        s.discard(k % 50)
    return t
"""),
    ("str methods on short text", """
    t = 0
    for w in WORDS * 40:
        if w.startswith("w1"):
            t += 1
        t += len(w.upper()) + w.find("x")
    return t
"""),
    ("str split, strip, replace", """
    t = 0
    for _ in range(500):
        parts = TEXT.split()
        t += len(parts[3].strip("w").replace("x", "-"))
    return t
"""),
    ("enumerate loop", """
    t = 0
    for _ in range(200):
        for i, x in enumerate(L1000):
            t += i * x
    return t
"""),
    ("zip loop", """
    t = 0
    for _ in range(200):
        for x, y in zip(L1000, T1000):
            t += x - y
    return t
"""),
    ("list comprehension with if", """
    for _ in range(300):
        b = [x * 2 for x in L1000 if x % 3]
"""),
    ("dict and set comprehensions", """
    for _ in range(200):
        d = {x: x * x for x in L1000}
        s = {x % 97 for x in L1000}
"""),
    ("sorted(key=...) of 500", """
    for _ in range(300):
        b = sorted(WORDS, key=len)
        c = sorted(L500, key=lambda x: -x)
"""),
    ("str.join of a generator", """
    for _ in range(300):
        s = ",".join(str(x) for x in L500)
"""),
    ("nested functions and closures", """
    def make(k):
        def add(x):
            return x + k
        return add
    t = 0
    for i in range(50000):
        f = make(i)
        t += f(1)
    return t
"""),
    ("recursion with a memo dict", """
    def paths(r, c, memo):
        if r == 0 or c == 0:
            return 1
        key = (r, c)
        if key in memo:
            return memo[key]
        v = paths(r - 1, c, memo) + paths(r, c - 1, memo)
        memo[key] = v
        return v
    t = 0
    for _ in range(30):
        t += paths(60, 60, {}) % 1000
    return t
"""),
    ("lru_cache recursion", """
    @lru_cache(maxsize=None)
    def fib(n):
        return n if n < 2 else fib(n - 1) + fib(n - 2)
    t = 0
    for _ in range(300):
        fib.cache_clear()
        t += fib(300) % 1000
    return t
"""),
    ("divmod, pow, % on ints", """
    t = 0
    for k in range(1, 100000):
        q, r = divmod(k * 31, 17)
        t = (t + pow(k, 3) % 1000 + q % 7 + r) % 1000003
    return t
"""),
    ("int(str(...)) digit work", """
    t = 0
    for k in range(30000):
        s = str(k * k)
        t += sum(int(c) for c in s) + int(s[::-1])
    return t
"""),
    ("big-int digits", """
    x = 1
    t = 0
    for k in range(1, 600):
        x *= k
        t += sum(map(int, str(x))) % 10
    return t
"""),
    ("bisect on a sorted list", """
    a = sorted(L500)
    t = 0
    for k in range(100000):
        t += bisect.bisect_left(a, k % 1000)
    return t
"""),
    ("bisect.insort", """
    for _ in range(100):
        a = []
        for k in L500:
            bisect.insort(a, k)
"""),
    ("heapq push and pop", """
    t = 0
    for _ in range(100):
        h = []
        for k in L500:
            heapq.heappush(h, k)
        while h:
            t += heapq.heappop(h)
    return t
"""),
    ("heapq.heapify, nsmallest", """
    for _ in range(1000):
        h = list(L500)
        heapq.heapify(h)
        s = heapq.nsmallest(5, L500)
"""),
    ("DP over a list of lists", """
    n = 120
    for _ in range(3):
        grid = [[0] * (n + 1) for _ in range(n + 1)]
        for i in range(1, n + 1):
            row, prev = grid[i], grid[i - 1]
            for j in range(1, n + 1):
                row[j] = max(prev[j], row[j - 1]) + (i * j) % 7
    return grid[n][n]
"""),
    ("string building with +=", """
    for _ in range(100):
        s = ""
        for k in range(500):
            s += chr(97 + k % 26)
"""),
    ("f-strings", """
    for k in range(100000):
        s = f"{k}:{k * 2}"
"""),
    ("small class tree", """
    class Node:
        def __init__(self, key):
            self.key = key
            self.left = None
            self.right = None
    def insert(root, key):
        if root is None:
            return Node(key)
        if key < root.key:
            root.left = insert(root.left, key)
        else:
            root.right = insert(root.right, key)
        return root
    def height(n):
        return 0 if n is None else 1 + max(height(n.left), height(n.right))
    t = 0
    for _ in range(20):
        root = None
        for k in L500:
            root = insert(root, k)
        t += height(root)
    return t
"""),
    ("sieve with slice assignment", """
    n = 200000
    for _ in range(5):
        sieve = [True] * (n + 1)
        sieve[0] = sieve[1] = False
        for i in range(2, int(n ** 0.5) + 1):
            if sieve[i]:
                sieve[i * i::i] = [False] * len(range(i * i, n + 1, i))
    return sum(sieve)
"""),
    ("backtracking n-queens 7", """
    def solve(n, row, cols, d1, d2):
        if row == n:
            return 1
        t = 0
        for c in range(n):
            if c in cols or row + c in d1 or row - c in d2:
                continue
            cols.add(c); d1.add(row + c); d2.add(row - c)
            t += solve(n, row + 1, cols, d1, d2)
            cols.discard(c); d1.discard(row + c); d2.discard(row - c)
        return t
    return solve(7, 0, set(), set(), set()) + solve(8, 0, set(), set(), set())
"""),
]


def source_of(body: str) -> str:
    return f"{PRELUDE}\ndef run():{body}\n"


def ratio_of(quorvane, config, body: str, rounds: int) -> tuple[float, float]:
    """The sandbox's best time over the host's, and the host's best time in ms."""
    source = source_of(body)
    host_scope: dict = {"__name__": "__main__"}
    exec(compile(source, "<idioms>", "exec"), host_scope)
    host_call = compile("result = run()", "<idioms>", "exec")
    ours = inprocess.interpreter(quorvane, config)
    ours.execute(source).check()
    outputs = []

    def host():
        exec(host_call, host_scope)
        outputs.append(("host", repr(host_scope["result"])))

    def sandbox():
        ours.execute("result = run()").check()
        outputs.append(("ours", repr(ours.get_variable("result"))))

    best = inprocess.best_of({"host": host, "ours": sandbox}, rounds)
    values = {side: text for side, text in outputs}
    if values["host"] != values["ours"]:
        raise AssertionError(f"results differ: {values}")
    return best["ours"] / best["host"], best["host"] * 1e3


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/py", help="the CMake build directory")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--only", default="", help="run only cases whose name contains this")
    args = parser.parse_args()
    quorvane = inprocess.load(args.build)
    config = quorvane.Config(max_operations=10**13, max_while_iterations=10**13,
                             max_memory_bytes=4 << 30)
    print(f"-- idioms: sandbox/host per case ({inprocess.TOOLS_NOTE})", flush=True)
    ratios = []
    for name, body in CASES:
        if args.only not in name:
            continue
        ratio, host_ms = ratio_of(quorvane, config, body, args.rounds)
        ratios.append(ratio)
        mark = "  OVER" if ratio > LIMIT else ""
        print(f"{name:38} host {host_ms:7.1f} ms  ratio {ratio:5.2f}x{mark}", flush=True)
    if ratios:
        product = 1.0
        for r in ratios:
            product *= r
        print(f"{'idioms geometric mean':38} {product ** (1 / len(ratios)):.2f}x, "
              f"worst {max(ratios):.2f}x, {sum(r > LIMIT for r in ratios)} over {LIMIT}",
              flush=True)


if __name__ == "__main__":
    main()
