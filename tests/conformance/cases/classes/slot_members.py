# Slots are member descriptors in the class namespace: read, written and deleted through them,
# explicitly too; a class attribute that replaces one wins, and a slotted instance has nowhere
# else to keep the name.
from dataclasses import dataclass


class A:
    __slots__ = ('x', 'y')


class C(A):
    __slots__ = 'z'


def attempt(label, thunk):
    try:
        print(label, 'OK', thunk())
    except Exception as e:
        print(label, 'ERR', type(e).__name__ + ':', e)


m = vars(A)['x']
print(m, type(m).__name__, m.__name__, m.__qualname__, m.__objclass__, m.__doc__)
print(A.x is m, m.__get__(None, A) is m, C.z, C.x is m, callable(m), list(vars(A)), list(vars(C)))
a = A()
c = C()
for label, thunk in [
    ('unset', lambda: a.x),
    ('get unset', lambda: m.__get__(a, A)),
    ('set', lambda: m.__set__(a, 7)),
    ('get', lambda: (a.x, m.__get__(a), getattr(a, 'x'))),
    ('sub', lambda: (m.__set__(c, 'c'), c.x, C.z.__get__(c, C) if hasattr(c, 'z') else 'no z')),
    ('delete', lambda: m.__delete__(a)),
    ('delete again', lambda: m.__delete__(a)),
    ('del statement', lambda: delattr(a, 'x')),
    ('get other', lambda: m.__get__(1)),
    ('set other', lambda: m.__set__('s', 2)),
    ('delete other', lambda: m.__delete__([])),
    ('get none', lambda: m.__get__(None)),
    ('get no args', lambda: m.__get__()),
    ('set one arg', lambda: m.__set__(a)),
    ('unknown slot', lambda: setattr(a, 'q', 1)),
    ('other slot unset', lambda: A().y),
]:
    attempt(label, thunk)

a.x = 1
a.y = 2
A.x = 5
print(a.x, A.x, a.y)
attempt('store replaced', lambda: setattr(a, 'x', 6))
attempt('delete replaced', lambda: delattr(a, 'x'))
print(a.x)
del A.x
attempt('after del', lambda: a.x)
A.y = property(lambda self: 'prop')
print(a.y)


class D:
    __slots__ = ('v',)

    def __init__(self, v):
        self.v = v

    def bump(self):
        self.v += 1
        return self.v


d = D(1)
print([d.bump() for _ in range(3)], d.v)
D.v = 'shadow'
print(d.v, [getattr(d, 'v') for _ in range(2)])


@dataclass(slots=True)
class P:
    x: int
    y: int = 0


p = P(1)
print(p, type(vars(P)['x']).__name__, P.y, p.y, hasattr(p, '__dict__'))
p.y = 3
print(p, P(2, 4) == P(2, 4))
attempt('dataclass extra', lambda: setattr(p, 'z', 1))
for name in ('__name__', '__qualname__', '__objclass__', '__doc__', '__get__', 'foo'):
    attempt(f'set {name}', lambda: setattr(m, name, 1))
    attempt(f'delete {name}', lambda: delattr(m, name))
