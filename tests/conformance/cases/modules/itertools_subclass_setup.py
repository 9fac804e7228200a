# The itertools take iter() of their input once and step that iterator (a user __iter__ runs
# once, whatever islice skips), and set their state up at construction, so a subclass whose
# own __init__ does not call the base's still iterates over the call's arguments.
import itertools


class It:
    def __init__(self):
        self.n = 0
        self.iters = 0

    def __iter__(self):
        self.iters += 1
        return self

    def __next__(self):
        self.n += 1
        if self.n > 10:
            raise StopIteration
        return self.n


for label, make in [
    ("islice skipping", lambda u: itertools.islice(u, 3, 8, 2)),
    ("islice", lambda u: itertools.islice(u, 5)),
    ("islice from", lambda u: itertools.islice(u, 1, None, 3)),
    ("chain", lambda u: itertools.chain(u, [0])),
    ("chain.from_iterable", lambda u: itertools.chain.from_iterable([u, u])),
]:
    u = It()
    print(label, list(make(u)), u.iters)


def own_init(self, *args, **kwargs):
    self.tag = len(args)


for name, args in [('accumulate', ([1, 2],)), ('compress', ([1, 2], [1, 0])),
                   ('dropwhile', (bool, [0, 1])), ('takewhile', (bool, [1, 0])),
                   ('filterfalse', (bool, [0, 1])), ('groupby', ([1, 1, 2],)),
                   ('islice', ([1, 2, 3], 2)), ('starmap', (pow, [(2, 3)])),
                   ('zip_longest', ([1], [2, 3])), ('product', ([1, 2],)),
                   ('permutations', ([1, 2],)), ('combinations', ([1, 2], 1)),
                   ('combinations_with_replacement', ([1, 2], 1)), ('pairwise', ([1, 2, 3],)),
                   ('chain', ([1], [2]))]:
    sub = type('Sub', (getattr(itertools, name),), {'__init__': own_init})
    s = sub(*args)
    items = list(s)
    if name == 'groupby':
        items = [k for k, g in items]
    print(name, items, s.tag, type(s).__name__)


class Chain(itertools.chain):
    def __init__(self, *iterables):
        self.count = len(iterables)


c = Chain('ab', 'c')
print(list(c), c.count, list(Chain.from_iterable(['de', 'f'])))


class Counted(itertools.islice):
    pass


print(list(Counted(range(10), 2, 6)))
