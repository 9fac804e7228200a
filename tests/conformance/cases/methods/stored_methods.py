# Methods read from values and called later act on the object they were read from.
xs = [3, 1, 2]
m = xs.append
xs = [9]
m(1)
print(xs)
ys = [5, 4]
s = ys.sort
s()
print(ys)
for bad in [lambda: ys.sort(foo=1), lambda: ys.sort(1), lambda: s(reverse=True, cmp=1)]:
    try:
        bad()
    except TypeError as e:
        print(e)
zs = [3, 2, 1]


def grow(v):
    zs.append(v)
    return v


try:
    zs.sort(key=grow)
except ValueError as e:
    print(e, zs)
seen = []
ws = [2, 1]
ws.sort(key=lambda v: seen.append(len(ws)) or v)
print(ws, seen)


def boom(v):
    raise KeyError(v)


try:
    ws.sort(key=boom)
except KeyError as e:
    print("key failed", e, ws)
d = {}
d.setdefault("k", []).append(1)
pop = [1, 2, 3].pop
print(d, pop(), pop(), ", ".join(["a", "b"]))
