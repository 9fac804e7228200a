# Tuple keys of dicts and sets found, stored and counted: flat tuples of ints, floats, strs,
# None and bools against keys equal across kinds ((1, 2) and (1.0, True + 1)), tuples whose
# hashes collide with an instance's of the program (its __eq__ met on the probe), nested tuples,
# long strs, nan held by one object and by two, and the empty tuple.
class Twin:
    def __init__(self, key):
        self.key = key

    def __hash__(self):
        return hash(self.key)

    def __eq__(self, other):
        print("eq", self.key, other)
        return other == self.key


nan = float("nan")
long_text = "k" * 1500
keys = [(1, 2), (1.5, "a"), (None, True), (long_text, 1), ((1, 2), 3), (nan, 1), (), (0, -1)]
probes = keys + [(1.0, 2), (True, 2), (1, 2.0), (float("nan"), 1), ("k" * 1500, 1), (1, 2, 3),
                 (2, 1), ((1.0, 2), 3), (-1, 0), (0, -2)]
s = set(keys)
d = {k: i for i, k in enumerate(keys)}
print([p in s for p in probes])
print([p not in d for p in probes])
print([d.get(p, "-") for p in probes])
print([d[p] if p in d else "-" for p in probes])

counts = {}
for p in probes + probes[:5]:
    counts[p] = counts.get(p, 0) + 1
print(list(counts.values()))

cells = {}
for x in range(30):
    for y in range(20):
        cells[x, y] = x * y
total = 0
for x in range(-2, 32):
    for y in range(-2, 22):
        if (x, y) in cells:
            total += cells[(x, y)]
print(len(cells), total)

twins = {Twin((1, 2)): "twin", Twin(("a",)): "a"}
print((1, 2) in twins, ("a",) not in twins, twins.get((1, 2)))
twins[(1, 2)] = "stored"
print(len(twins), list(twins.values()))
seen = {Twin((3, 4))}
print((3, 4) in seen, (4, 3) in seen)
