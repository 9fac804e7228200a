# Slice stores of a list and a bytearray take the items of any iterable, builtin iterators of
# every kind included; an array and a memoryview take only their own kinds and name the value
# they refuse. A TypeError of starting the iteration is the store's own refusal; any other
# error passes as raised; the items are gathered before the store, so an iterator over the
# target itself sees it unchanged.
import array
import collections
import enum
import itertools


class Walks:
    def __iter__(self):
        return iter([7, 8])


class Refuses:
    def __iter__(self):
        raise TypeError('no items')


class Fails:
    def __iter__(self):
        raise ValueError('broken')


class Index:
    def __index__(self):
        return 1


class Color(enum.Enum):
    R = 1
    G = 2


class Bits(enum.Flag):
    A = 1
    B = 2


class Keeps:
    def __setitem__(self, key, value):
        print('  kept', type(value).__name__)


# Made anew for each store: the iterators among them are used up. `all_kinds` adds the values
# that only a list or a bytearray walks, whose types the other stores would name in a refusal.
def values(all_kinds=True):
    d = {1: 'a', 2: 'b'}
    made = [
        iter([1, 2]), iter((1, 2)), iter('ab'), iter(range(1, 3)), iter({1, 2}),
        iter(frozenset({1, 2})), iter(d), iter(d.keys()), iter(d.values()), iter(d.items()),
        iter(b'AB'), iter(bytearray(b'AB')), iter(collections.deque([1, 2])),
        iter(array.array('b', [1, 2])), iter(memoryview(b'AB')),
        iter(collections.OrderedDict([(1, 0), (2, 0)])), map(int, '12'), filter(None, [0, 1, 2]),
        zip([1, 2]), enumerate([5, 6]), reversed([1, 2]), reversed(range(1, 3)), reversed((1, 2)),
        reversed(d), reversed(collections.deque([1, 2])), (i for i in (1, 2)),
        iter([1, 2, 3, None].pop, 1), itertools.repeat(1, 2), Walks(), Refuses(), Fails(),
        Bits.A | Bits.B, Bits.A, int, None, 5, 5.0, Index(), 'xy',
    ]
    if all_kinds:
        made += [itertools.islice(itertools.count(1), 2), itertools.chain([1], [2]),
                 itertools.accumulate([1, 1]), Color, list[int]]
    return made


def list_store(v):
    xs = [0, 0, 0, 0]
    xs[1:3] = v
    return xs


def list_extended(v):
    xs = [0, 0, 0, 0]
    xs[::2] = v
    return xs


def list_backwards(v):
    xs = [0, 0, 0, 0]
    xs[::-2] = v
    return xs


def bytearray_store(v):
    b = bytearray(b'xyz')
    b[0:1] = v
    return b


def bytearray_extended(v):
    b = bytearray(b'xyz')
    b[::2] = v
    return b


def array_store(v):
    a = array.array('b', [0, 0, 0])
    a[0:1] = v
    return a


def view_store(v):
    m = memoryview(bytearray(b'xy'))
    m[0:1] = v
    return m.tobytes()


for store in [list_store, list_extended, list_backwards, bytearray_store, bytearray_extended,
              array_store, view_store]:
    print(store.__name__)
    for v in values(store not in (array_store, view_store, bytearray_store, bytearray_extended)):
        try:
            print(' ', store(v))
        except Exception as e:
            print('  error', type(e).__name__, e)

# The items are gathered first: an iterator over the list or bytearray stored into sees it whole.
xs = [1, 2, 3]
xs[1:] = reversed(xs)
print(xs)
xs = [1, 2]
xs[::-1] = iter(xs)
print(xs)
b = bytearray(b'ab')
b[::-1] = reversed(b)
print(b)
b = bytearray(b'ab')
b[:] = iter(b)
print(b)

# A class of its own with __setitem__ is given the value as it is.
Keeps()[0:1] = Walks()
Keeps()[0:1] = iter([1])
