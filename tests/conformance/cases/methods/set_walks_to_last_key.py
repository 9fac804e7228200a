# Subset, disjoint, equality and intersection tests of sets whose keys sit anywhere in their
# tables: first slots only, last slots, after removals left dummies, large ones, and keys whose
# __eq__ runs code that changes the walked set while the walk goes on.
small = frozenset([1, 2, 3, 4, 5])
tail = {31, 63, 95}
big = frozenset(range(100))
holed = set(range(40))
for k in range(0, 40, 3):
    holed.discard(k)
print(small <= big, big >= small, small < big, small <= tail, tail <= big, tail < tail)
print(small.isdisjoint(tail), tail.isdisjoint(big), set().isdisjoint(small), set() <= small)
print(holed <= big, holed == set(k for k in range(40) if k % 3), sorted(holed & small))
print(sorted(small & big), sorted(tail & big), sorted(big & {99, 100, -1}), len(big - small))
print(frozenset([0.5, 'a', (1, 2)]) <= {0.5, 'a', (1, 2), 'b'}, {(1, 2)} == {(1, 2)})


class Key:
    def __init__(self, v, grow=None):
        self.v = v
        self.grow = grow

    def __hash__(self):
        return hash(self.v)

    def __eq__(self, other):
        if self.grow is not None:
            self.grow.add(Key(self.v + 1000))
            self.grow = None
        return isinstance(other, Key) and self.v == other.v


walked = {Key(1), Key(2)}
probed = {Key(1), Key(2)}
for k in probed:
    k.grow = walked
print(walked <= probed, len(walked))
walked = {Key(1), Key(2)}
probed = {Key(1), Key(3)}
for k in probed:
    k.grow = walked
try:
    print(walked.isdisjoint(probed), len(walked))
except RuntimeError as e:
    print('RuntimeError', e)
a = {Key(7), Key(8)}
b = {Key(7), Key(8), Key(9)}
for k in b:
    k.grow = a
print(a == {Key(7), Key(8)}, a < b, len(a))
