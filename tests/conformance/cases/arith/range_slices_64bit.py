# Slices of ranges whose bounds fit 64 bits, by slices of small ints and None: every sign of
# both steps, bounds past either end, and results that leave 64 bits at the extremes.
import itertools


class Index:
    def __index__(self):
        return 2


M = 2**63
ranges = [range(10), range(3, 40, 7), range(0, -10, -3), range(5, 5), range(7, 2), range(-M, M - 1),
          range(M - 1, -M, -1), range(-M, M - 1, M - 1), range(M - 1, -M, -M), range(0, M - 1, 2**62)]
bounds = [None, 0, 1, -1, 3, -4, 100, -100, M - 1, -M]
steps = [None, 1, 2, -1, -3, 100, M - 1, -M]
for r in ranges:
    # Each slice's bounds, folded into one number per range (the rows of wide bounds are long).
    row, total = [], 0
    for i, j, k in itertools.product(bounds, bounds, steps):
        s = r[i:j:k]
        row.append(f"{s.start},{s.stop},{s.step}")
        total = (total * 1000003 + s.start * 31 + s.stop * 17 + s.step + bool(s)) % (2**61 - 1)
    print(r, total, " ".join(row[::7]))
for r in ranges[:3]:
    print(r[True:Index()], r[::Index()], r[False::-True])
    try:
        print(r[::0])
    except ValueError as e:
        print("ValueError", e)
    try:
        print(r[1:"a"])
    except TypeError as e:
        print("TypeError", e)
