# List, tuple and str slices over every bound shape (None, ints past either end, negative and
# large steps, bools and __index__ objects), slice assignment of equal and other lengths, and
# lists made and dropped in a loop sharing nothing with the lists that outlive them.
class Two:
    def __index__(self):
        return 2


xs = list(range(10))
bounds = [None, -11, -10, -3, -1, 0, 1, 3, 9, 10, 11, 2**70, -(2**70), True, Two()]
steps = [None, 1, 2, 3, -1, -2, -3, 9, -9, 2**70, -(2**70), True, Two()]
rows = []
for start in bounds:
    for stop in bounds:
        for step in steps:
            r = xs[start:stop:step]
            if r != list(tuple(xs)[start:stop:step]) or "".join(map(str, r)) != "0123456789"[start:stop:step]:
                print("differs", start, stop, step)
            rows.append(len(r))
print(sum(rows), rows[:40])
for bad in [0, 1.5, "a"]:
    try:
        xs[::bad]
    except (ValueError, TypeError) as e:
        print(type(e).__name__, e)

perm = list(range(8))
for k in range(7, 0, -1):
    perm[: k + 1] = perm[k::-1]
    print(perm)
ys = [1, 2, 3]
ys[1:1] = ys[::-1]
ys[::2] = [7] * len(ys[::2])
print(ys)
try:
    ys[::2] = ys[::-1]
except ValueError as e:
    print(e)

kept = []
for n in range(200):
    t = xs[n % 10 :: -(n % 3 + 1)]
    e = []
    e.append(t)
    e.extend(t)
    kept.append(t[:])
    parts = "-".join(map(str, t)).split("-")
    if n % 50 == 7:
        print(t, e, parts)
print(len(kept), kept[-1], sum(len(k) for k in kept))
