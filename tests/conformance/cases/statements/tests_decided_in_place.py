# Tests of locals, attributes and comparisons of leaves in function bodies: membership in
# strs, lists and tuples with items of other kinds, str order by code point, identity, `not`,
# and the values of whatever a test reads that is no plain scalar.
class Eq:
    def __init__(self, v):
        self.v = v

    def __eq__(self, other):
        print('eq', self.v, other)
        return self.v == other

    __hash__ = None


class Str(str):
    pass


class Box:
    def __init__(self):
        self.n = 0
        self.s = 'ab'
        self.f = 1.5
        self.none = None
        self.items = [1, 'a', 2.5]
        self.big = 2 ** 70
        self.empty = ''


def membership():
    nan = float('nan')
    lists = ([1, 2, 3], (1, 2, 3), [True, 2], (1.0, 'x'), [Eq(1), 1], [None, 'a'], [nan], [],
             (('a', 1), 'a'))
    for needle in (1, True, 1.0, 'a', nan, None, ('a', 1), 2 ** 70):
        for i, items in enumerate(lists):
            if needle in items:
                print(repr(needle), 'in', i)
            if needle not in items:
                print(repr(needle), 'not in', i)
    for hay in ('abc', 'é', ''):
        for needle in ('b', '', 'é', Str('c')):
            print(repr(needle), repr(hay), needle in hay, needle not in hay)
    try:
        if 1 in 'abc':
            print('no')
    except TypeError as e:
        print(e)


def order():
    words = ['b', 'a', 'é', 'z', 'ab', '', 'ä', '\U0001f600', 'B']
    for x in words:
        for y in words:
            if x < y:
                print(repr(x), '<', repr(y))
            if x >= y and x != y:
                print(repr(x), '>', repr(y))
    a, b = 2 ** 70, 2 ** 70
    if a == b and not a < b:
        print('big equal')
    if 0.1 + 0.2 > 0.3:
        print('float order')
    n = float('nan')
    if n == n or n < n or n >= n:
        print('no')
    if n != n:
        print('nan differs')


def truth():
    b = Box()
    for attr in ('n', 's', 'f', 'none', 'items', 'big', 'empty'):
        v = getattr(b, attr)
        if v:
            print(attr, 'true')
        if not v:
            print(attr, 'false')
    if not b.n:
        print('no n')
    if b.items:
        print('items')
    if not b.empty:
        print('empty')
    if b.none is None and b.s is not None:
        print('identity')
    k = 0
    while not b.n:
        k += 1
        if k > 2:
            b.n = k
    print(k, b.n)
    x = 1.5 if b.f >= 1.5 else 'no'
    y = 'yes' if b.s in b.items else 'no'
    print(x, y)


membership()
order()
truth()
