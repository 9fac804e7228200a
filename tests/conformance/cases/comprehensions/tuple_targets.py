# Comprehension clauses whose target is a tuple or list of names: the items unpack into them
# whatever they are, and the wrong number of items raises as an assignment would.
pairs = [(1, 2), [3, 4], (5, 6)]
print([a + b for a, b in pairs])
print({k: v for [k, v] in pairs})
print(sorted({b - a for (a, b) in pairs}))
print(list(x * y for x, y in zip(range(4), "abcd")))
print([(a, b, c) for a, (b, c) in [(1, "xy"), (2, (3, 4))]])
print([(first, rest) for first, *rest in ["abc", (1,), [2, 3]]])
print([a for a, b in {"pq": 1, "rs": 2}])
print([f() for a, b in pairs for f in [lambda: a * b]])
print([(a, b) for a, b in pairs if a > 1 if b < 6])
print([(i, a, b) for i, row in enumerate([pairs, pairs[:1]]) for a, b in row])


class Pair:
    def __iter__(self):
        yield "left"
        yield "right"


print([(a, b) for a, b in [Pair(), Pair()]])
for bad in ([(1, 2, 3)], [(1,)], [5], ["abc"], [{"k": 1}]):
    try:
        print([(a, b) for a, b in bad])
    except (ValueError, TypeError) as e:
        print(type(e).__name__, e)
try:
    print(sum(a * b for a, b in [(1, 2), (3,)]))
except ValueError as e:
    print("ValueError", e)
a, b = "outer", "names"
print([a for a, b in pairs], a, b)
