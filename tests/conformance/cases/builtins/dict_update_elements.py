# The elements of a dict update sequence, through dict() and update(): a pair of any iterable
# kind, and the errors of an element that is no pair. Only a TypeError from iterating an element
# becomes "cannot convert"; any other error passes through as raised.
from collections import OrderedDict, defaultdict


def failing(error):
    yield 'k'
    raise error


class Pair:
    def __iter__(self):
        return iter(('p', 'q'))


class NoIter:
    def __iter__(self):
        raise TypeError('no iteration here')


# Made anew for each maker: the iterators among them are used up.
def elements():
    return [
        [('a', 1), ['b', 2], 'cd', b'ef', bytearray(b'gh'), iter([3, 4]), Pair(), {5: 0, 6: 0}],
        [5], [None], [NoIter()], [('a', 1), 'abc'], [('a',)], [[]], [range(3)],
        [failing(ValueError('inner'))], [failing(KeyError('key'))], [failing(TypeError('typed'))],
    ]


def updated(make):
    def update(given):
        d = make()
        d.update(given)
        return d
    return update


MAKERS = [
    ('dict', dict),
    ('update', updated(dict)),
    ('OrderedDict', OrderedDict),
    ('defaultdict', lambda given: defaultdict(int, given)),
    ('defaultdict.update', updated(lambda: defaultdict(int))),
]

for name, make in MAKERS:
    for given in elements():
        try:
            print(name, make(given))
        except Exception as e:
            print(name, type(e).__name__, e)
