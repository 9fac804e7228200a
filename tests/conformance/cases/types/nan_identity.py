# Each NaN made is an object of its own: containers find a NaN by identity only, so the same
# NaN object is found and equal to itself there, while two NaNs made apart are not.
import math

x = float("nan")
print([x] == [x], x is x, x in [x], [x].count(x), x in {x}, {x: 1}.get(x))
print([float("nan")] == [float("nan")], (x,) == (float("nan"),), float("nan") is float("nan"))
print(x in [float("nan")], len({float("nan"), float("nan")}), len({x, x}), {1: x} == {1: x})
print(math.nan is math.nan, math.nan in [math.nan], float("inf") - float("inf") in [x])

# A NaN computed from another is a new one; a copy of the name is the same one.
y = x + 1
z = x
print(y is x, z is x, [y] == [x], [z] == [x], -x is x, abs(x) is x)
items = [x, y, x]
print(items.count(x), items.index(y), {x: 1, y: 2}[y])
items.remove(x)
print(len(items), items[0] is y, items[1] is x)
counts = {}
for v in (x, float("nan"), x, y):
    counts[v] = counts.get(v, 0) + 1
print(sorted(counts.values()))

# Other floats compare by value wherever they are.
print(1.5 in [1.5], [0.1 + 0.2] == [0.30000000000000004], {2.5: 1}[5 / 2])
