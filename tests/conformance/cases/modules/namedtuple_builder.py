# collections.namedtuple: field name forms, rename, defaults, the generated methods and the
# errors of the builder and of the class it makes.
from collections import namedtuple
import copy
import json

P = namedtuple('P', 'x, y')
p = P(1, y=2)
print(p, P._fields, P._field_defaults, p.x, p[1], p[-1], isinstance(p, tuple), p == (1, 2))
print(hash(p) == hash((1, 2)), list(p), P._make([3, 4]), p._asdict(), p._replace(y=9))
a, b = p
print(a, b, len(p), p < (1, 3), sorted([P(2, 1), P(1, 5)]), p != (1, 2), {p: 1}[(1, 2)])
print(p + (3,), (0,) + p, p * 2, 2 * p, p[:1], p[::-1], p.index(2), p.count(1), 2 in p, max(p))

Q = namedtuple('Q', ['a', 'b', 'c'], defaults=[5, 6], module='m')
print(Q(1), Q._field_defaults, Q.__module__, repr(Q), Q.__name__, repr(P))
print(namedtuple('R', 'abc def _x abc 1y ok', rename=True)._fields)
print(namedtuple('N', [1, 2], rename=True)._fields, namedtuple('E', '')(), namedtuple('S', 'a\tb  c')._fields)


def show(call):
    try:
        call()
    except Exception as e:
        print(type(e).__name__, e)


for args in [('1x', 'a'), ('P', 'def'), ('P', '_x'), ('P', 'x y x'), ('class', 'a'), ('P', 'a-b')]:
    show(lambda: namedtuple(*args))
show(lambda: namedtuple('P', 'x', defaults=(1, 2)))
show(lambda: namedtuple('P', 'x', True))
show(lambda: namedtuple('P'))
show(lambda: namedtuple())
show(lambda: namedtuple('P', 'x', typename='Q'))
show(lambda: namedtuple('P', 'x', verbose=True))
show(lambda: namedtuple('P', 5))
show(lambda: P.__new__(int, 1, 2))
show(lambda: P(1))
show(lambda: P())
show(lambda: P(1, 2, 3))
show(lambda: P(1, z=3))
show(lambda: P(1, 2, x=3))
show(lambda: p._replace(z=1, w=2))
show(lambda: P._make([1]))
show(lambda: setattr(p, 'x', 3))
show(lambda: p[2])


class S(P):
    def total(self):
        return self.x + self.y


s = S(1, 2)
print(s, s.total(), isinstance(s, P), isinstance(s, tuple), S._make((5, 6)).total())
print(s == (1, 2), s == S(1, 2), P(1, 2) == s, s < P(1, 3), s + (3,), s._replace(x=7))
print(copy.copy(p), copy.deepcopy(p), json.dumps(p), json.dumps({'p': P(1, [2])}))


class Slotted(P):
    __slots__ = ()

    @property
    def norm(self):
        return self.x ** 2 + self.y ** 2


class Scaled(P):
    def __new__(cls, x, y=5):
        return super().__new__(cls, x * 10, y)


class Tagged(P):
    def __init__(self, *args):
        self.tag = 'set in __init__'


print(Slotted(3, 4).norm, Scaled(1), P.__new__(P, 1, 2), Tagged(1, 2), Tagged(1, 2).tag)
# _make and _replace make the tuple directly: Scaled's __new__ and Tagged's __init__ do not run.
print(Scaled._make([1, 2]), Scaled(1)._replace(y=0), type(Scaled(1)._replace(y=0)).__name__)
print(hasattr(Tagged._make([1, 2]), 'tag'), hasattr(Tagged(1, 2)._replace(x=0), 'tag'))
show(lambda: setattr(Slotted(1, 2), 'z', 1))
print(P.__doc__, namedtuple('O', 'a').__doc__, namedtuple(typename='K', field_names=['a'])(1))
print(namedtuple('Ünï', 'é, x', defaults=iter([7]))(1), namedtuple('P', 'x x x', rename=True)._fields)

# Named tuples where other code expects tuples.
import dataclasses


@dataclasses.dataclass
class Holder:
    p: P


print(dataclasses.asdict(Holder(P(1, [2]))), dataclasses.astuple(Holder(S(1, 2))), dataclasses.is_dataclass(P))
print('%s-%s' % P(1, 2), '{}-{}'.format(*P(1, 2)), dict([P('k', 'v')]), {P(1, 2), (1, 2)}, sum(P(1, 2)))
show(lambda: hash(P(1, [2])))
show(lambda: P(1, 2) < 5)
show(lambda: P(1, 'a') < P(1, 2))
show(lambda: namedtuple(b'P', 'x'))
