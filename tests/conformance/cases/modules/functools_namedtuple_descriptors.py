import functools
from collections import namedtuple
print(type(functools.get_cache_token()).__name__)

class Box:
    def __init__(self):
        self.items = []

    @functools.recursive_repr()
    def __repr__(self):
        return f'Box({self.items!r})'

b = Box()
b.items.append(b)
b.items.append(1)
print(repr(b), Box.__repr__.__name__, Box.__repr__.__qualname__)

class Other:
    @functools.recursive_repr('<loop>')
    def __repr__(self):
        return f'Other({self.me!r})'

o = Other()
o.me = o
print(repr(o))

P = namedtuple('P', 'x y')
p = P(1, 2)
for action in (lambda: P.x.__set__(p, 3), lambda: P.x.__delete__(p), lambda: setattr(p, 'x', 3)):
    try:
        action()
    except AttributeError as e:
        print('AttributeError', e)

class Q(P):
    pass

q = Q(1, 2)
q.z = 5
try:
    q.x = 7
except AttributeError as e:
    print('AttributeError', e)
print(q, q.x, q.z, p.y, P.x)
