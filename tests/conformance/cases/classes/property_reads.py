# Property reads on instances: the getter wins over the instance's own attributes, an
# AttributeError from it falls to __getattr__, and changes of the class are seen at once.
class P:
    def __init__(self):
        self._x = 1
    @property
    def x(self):
        return self._x * 10
    @property
    def fails(self):
        raise AttributeError('from the getter')
    no_getter = property(None, lambda self, v: None)
p = P()
class Later:
    pass
later = Later()
later.y = 'own'
def read_y(o):
    return o.y
print(read_y(later))
Later.y = property(lambda self: 'property')
print(read_y(later), later.y, vars(later))
try:
    p.fails
except AttributeError as e:
    print(e)
try:
    p.no_getter
except AttributeError as e:
    print(e)
class Fallback(P):
    def __getattr__(self, name):
        return ('fallback', name)
q = Fallback()
print(q.x, q.fails, q.missing)
def reads(o, n):
    return [o.x for _ in range(n)]
print(reads(p, 3))
P.x = property(lambda self: 'replaced')
print(reads(p, 2), q.x)
class Rebind:
    @property
    def v(self):
        Rebind.v = 5
        return 'first'
r = Rebind()
print(r.v, r.v)
import functools
class Cached:
    calls = 0
    @functools.cached_property
    def c(self):
        Cached.calls += 1
        return Cached.calls
c = Cached()
print(c.c, c.c, Cached.calls)
class Gen:
    @property
    def g(self):
        yield 1
        yield 2
print(list(Gen().g))
