# Chains of assignment targets whose first target unpacks into locals: the targets are bound
# left to right from one value, whatever it is, and a failing unpacking binds nothing after it.
def chains(values):
    out = []
    for v in values:
        a = b = s = "unset"
        try:
            a, b = s = v
        except (ValueError, TypeError) as e:
            out.append((type(e).__name__, str(e), a, b, s))
            continue
        out.append((a, b, s, s is v))
    return out


print(chains([(1, 2), [3, 4], "xy", (5,), (6, 7, 8), 9, {10: 0, 11: 0}, range(2)]))


def rebinds():
    x, y = x = (3, 4)
    p, q = q, p = [1, 2]
    h = [[0, 1, iter([7])]]
    value, order, it = s = h[0]
    s[0] = next(it)
    return x, y, p, q, value, order, s[:2], s[2] is it


print(rebinds())


def gen(items):
    for item in items:
        first, rest = pair = item
        yield first, rest, pair


print(list(gen([(1, 2), "ab"])))
try:
    print(list(gen([(1, 2), (3,)])))
except ValueError as e:
    print("ValueError:", e)
