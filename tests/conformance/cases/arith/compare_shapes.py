# Single comparisons whose left operand is no plain name (a call, an item, an attribute chain)
# against a literal, a module variable or a local, each operator, and the user methods they
# reach; membership of ints among items of other kinds.


def get(x):
    return x


class R:
    def __eq__(self, other):
        global G
        G = 'rebound'
        return NotImplemented


class L:
    def __eq__(self, other):
        print('L.__eq__', type(other).__name__)
        return True

    def __lt__(self, other):
        return 'lt'




def rebinding():
    global G
    G = L()
    print(get(R()) == G, G)
    G = L()
    if get(R()) == G:
        print('reflected on the value read', G)


rebinding()
G = L()
print(get(G) < 1, get(G) == 2, get(1) > G if False else None)

N = 3
for v in [2, 3, 3.0, True, 'x', None, 2 ** 70]:
    local = 3
    print([get(v) == 3, get(v) != N, get(v) == local, get(v) is N])
    try:
        print(get(v) < 3, get(v) <= N, get(v) > local, get(v) >= 3)
    except TypeError as e:
        print('TypeError', e)

for needle in [1, 2, 3, True, 1.0, 2 ** 64]:
    print(get(needle) in [True, 2.0], get(needle) not in (1, 2, 3), get(needle) in [],
          get(needle) in [None, 'a', 3], get(needle) in {1: 0}, get(needle) in (2 ** 64,))
print(get('b') in 'abc', get('d') not in 'abc')
nan = float('nan')
print(get(nan) in [nan], get(nan) == nan, get([1]) == [1], get((1, 2)) < (1, 3))


class Boom:
    def __eq__(self, other):
        raise ValueError('no')


try:
    print(get(1) in [Boom()])
except ValueError as e:
    print('ValueError', e)
try:
    if get(Boom()) == N:
        print('never')
except ValueError as e:
    print('ValueError', e)


# Attributes of a local against attributes of module variables (`self.direction ==
# Direction.FORWARD`): ints, floats, ints past 2**53 against floats, NaN, bools, and values that
# are no numbers (which take the general comparison, their methods included).
class Direction:
    FORWARD = 1
    HALF = 0.5
    WIDE = 2 ** 60
    NAN = float('nan')


class Holder:
    def __init__(self, v):
        self.v = v


def against_class_attributes(h, w):
    return [h.v == Direction.FORWARD, h.v != Direction.HALF, h.v < Direction.WIDE,
            h.v >= Direction.NAN, w.v > h.v, h.v <= w.v, h.v == w.v]


for a, b in [(1, 1.0), (0.5, 2), (2 ** 60, float(2 ** 60)), (2 ** 60 + 1, float(2 ** 60)),
             (True, 1), (float('nan'), 0.0), (L(), 1), ('s', 's')]:
    try:
        print(against_class_attributes(Holder(a), Holder(b)))
    except TypeError as e:
        print('TypeError', e)
    if Holder(a).v == Direction.FORWARD:
        print('forward', type(a).__name__)
