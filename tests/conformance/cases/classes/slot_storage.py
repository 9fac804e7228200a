# Slot values live apart from the instance's __dict__: vars() of an instance with both lists
# its __dict__ entries alone, and a dict entry of a slot's name stands beside the slot.
import copy


class A:
    __slots__ = ('x', 'y')


class B(A):
    pass


class C:
    __slots__ = ('x', '__dict__')


class F(A):
    __slots__ = ('z',)


b = B()
b.x = 1
b.z = 3
print(vars(b), b.x)
vars(b)['x'] = 99
print(b.x, vars(b))
b.x = 2
print(b.x, vars(b))
del vars(b)['x']
print(b.x, vars(b))
del b.x
print(hasattr(b, 'x'), vars(b))
b.x = 5
setattr(b, 'w', 4)
print(vars(b), b.x, getattr(b, 'w'))

c = C()
c.x = 1
c.w = 2
# The sandbox lists no __dict__ descriptor: a name it refuses.
print(vars(c), [k for k in vars(C) if k != '__dict__'], type(vars(C)['x']).__name__)
vars(c).update(x=7, v=8)
print(c.x, c.v, vars(c))

f = F()
f.x = 1
f.z = 2
for label, thunk in [
    ('vars', lambda: vars(f)),
    ('unset', lambda: f.y),
    ('other', lambda: setattr(f, 'q', 1)),
    ('del twice', lambda: (delattr(f, 'z'), delattr(f, 'z'))),
]:
    try:
        print(label, 'OK', thunk())
    except Exception as e:
        print(label, 'ERR', type(e).__name__ + ':', e)

# The pickling state: the __dict__ entries, then the slots in the order of the MRO's __slots__.
f.z = 2
b.y = 6
print(b.__reduce_ex__(2)[2], c.__reduce_ex__(2)[2], f.__reduce_ex__(4)[2])
for made in (copy.copy(b), copy.deepcopy(b)):
    print(type(made).__name__, made.x, made.y, vars(made))
for made in (copy.copy(f), copy.deepcopy(f)):
    print(type(made).__name__, made.x, made.z, hasattr(made, 'y'))
f.z = [1]
print(copy.copy(f).z is f.z, copy.deepcopy(f).z == f.z, copy.deepcopy(f).z is f.z)

# object.__getstate__ gives that state too: None for nothing set, the __dict__ itself alone.
class Plain:
    pass


class Own:
    def __getstate__(self):
        return ('own', super().__getstate__())


p = Plain()
print(Plain().__getstate__(), F().__getstate__(), f.__getstate__(), b.__getstate__())
p.k = 1
print(p.__getstate__(), p.__getstate__() is vars(p), p.__reduce_ex__(2)[2] is vars(p))
o = Own()
o.k = 2
print(o.__getstate__(), o.__reduce_ex__(2)[2])
try:
    p.__getstate__(1)
except TypeError as e:
    print('TypeError:', e)
