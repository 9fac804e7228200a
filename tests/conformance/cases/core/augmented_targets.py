# Augmented assignment through lists, dicts, attributes and slices.
class P:
    count = 0
    def __init__(self):
        self.items = [1, 2]
p = P()
p.count += 1
p.items += [3]
p.items[0] += 10
print(P.count, p.count, p.items)
d = {"k": [1], "n": 0, "s": "a"}
d["n"] += 5
d["k"] += [2]
d["s"] *= 3
d["k"][0] -= 1
print(d)
grid = [[0] * 3 for _ in range(2)]
grid[1][2] += 7
grid[0][1:3] = [4, 5]
print(grid)
xs = [1, 2, 3, 4]
alias = xs
xs += [5]
xs[1:3] += [9]
print(xs, alias is xs)
t = (1, 2)
t += (3,)
print(t)
s = "ab"
s += "c"
print(s)
try:
    t[0] += 1
except TypeError as e:
    print(e)
nested = {"a": {"b": [0, 0]}}
nested["a"]["b"][1] += 2
print(nested)
ks = []
def key(k):
    ks.append(k)
    return k
counts = {}
for w in "abca":
    counts[key(w)] = counts.get(w, 0) + 1
print(counts, ks)
m = [1, 2, 3]
m *= 2
print(m)
bits = 6
bits &= 3
bits <<= 2
bits **= 2
bits //= 3
bits %= 7
print(bits)
objs = [P(), P()]
objs[1].items[1] *= 100
print([o.items for o in objs])
fs = [1.5]
fs[0] /= 2
print(fs)
ss = {1, 2}
ss |= {3}
ss -= {1}
print(ss)
