# Classes deriving from the collections.abc classes are made by ABCMeta and cannot be
# instantiated before they define the abstract methods; what they define is enough.
import abc
import collections.abc as A


def show(label, f):
    try:
        print(label, "->", f())
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


for name in ['Hashable', 'Iterable', 'Iterator', 'Reversible', 'Generator', 'Sized', 'Container',
             'Collection', 'Callable', 'Set', 'MutableSet', 'Mapping', 'MutableMapping',
             'Sequence', 'MutableSequence', 'ByteString']:
    base = getattr(A, name)
    show(name, lambda: type('X', (base,), {})())
    show(name + ' metaclass', lambda: type(type('X', (base,), {})) is abc.ABCMeta)


class Seq(A.Sequence):
    def __init__(self, *items):
        self.items = items

    def __getitem__(self, i):
        return self.items[i]

    def __len__(self):
        return len(self.items)


s = Seq(1, 2, 3)
print(list(s), 2 in s, list(reversed(s)), s.index(3), s.count(1), isinstance(s, A.Reversible))


class It(A.Iterator):
    def __init__(self):
        self.n = 0

    def __next__(self):
        self.n += 1
        if self.n > 3:
            raise StopIteration
        return self.n


print(list(It()), iter(It()).__class__.__name__)


class Gen(A.Generator):
    def send(self, value):
        raise StopIteration

    def throw(self, typ, val=None, tb=None):
        raise StopIteration


print(list(Gen()), Gen().close())


class Half(A.MutableMapping):
    def __getitem__(self, k):
        raise KeyError(k)

    def __iter__(self):
        return iter(())

    def __len__(self):
        return 0


show('Half', lambda: Half())
show('inconsistent', lambda: type('Bad', (A.Sized, A.Mapping), {}))
show('consistent', lambda: type('Good', (A.Mapping, A.Sized), {}).__name__)


class Both(A.Sized, A.Iterable):
    def __len__(self):
        return 0

    def __iter__(self):
        return iter([])


print(len(Both()), list(Both()), isinstance(Both(), A.Collection))
