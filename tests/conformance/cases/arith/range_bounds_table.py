# Ranges across the 64-bit boundary: lengths, items, slices, membership, walks, index and count.
import itertools
def outcome(f):
    try:
        return repr(f())
    except Exception as e:
        return f"{type(e).__name__}: {e}"
bounds = [0, -5, 2**63 - 1, 2**64, -(2**70)]
steps = [1, -7, 2**64]
for a, b, s in itertools.product(bounds, bounds, steps):
    r = range(a, b, s)
    row = [outcome(lambda: len(r)), outcome(lambda: bool(r)), outcome(lambda: r[0]), outcome(lambda: r[-1]), outcome(lambda: r[2**63])]
    row += [outcome(lambda: r[i:j:k]) for i, j, k in [(None, None, -1), (1, -1, 2), (-(2**70), 2**70, 2**64), (2**63, None, -3)]]
    row += [outcome(lambda: (a in r, b in r, (a + s) in r)), outcome(lambda: list(itertools.islice(r, 3))), outcome(lambda: list(itertools.islice(reversed(r), 2)))]
    row += [outcome(lambda: r == range(a, b, s)), outcome(lambda: r.count(a)), outcome(lambda: r.index(a))]
    print(a, b, s, " | ".join(row))
