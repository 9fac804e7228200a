# vars() of a class is a read-only mappingproxy with CPython's attributes and nothing else, and
# sees later changes of the class; `__class__` reads the same way on every road.
import operator


class C:
    z = 3


def attempt(label, thunk):
    try:
        print(label, 'OK', thunk())
    except Exception as e:
        print(label, 'ERR', type(e).__name__ + ':', e)


v = vars(C)
print(type(v), type(v).__name__, type(v).__module__, type(v).__qualname__, v is not vars(C))
# The sandbox lists no __dict__ and __weakref__ descriptors: names it refuses.
print(sorted(k for k in v if k not in ('__dict__', '__weakref__')), v['z'], 'z' in v, len(v) == len(list(v)))
C.w = 4
print(v['w'], v.get('w'), v.get('nope'), v.get('nope', 9), list(reversed(v))[:2])
print(sorted(v.keys()) == sorted(k for k, _ in v.items()), 4 in list(v.values()))
print(type(v.copy()).__name__, v == dict(v), v != dict(v), (v | {'q': 1})['q'], ({'q': 1} | v)['z'])
for label, thunk in [
    ('setitem', lambda: v.__setitem__),
    ('_mapping', lambda: v._mapping),
    ('mapping', lambda: v.mapping),
    ('setattr', lambda: setattr(v, 'x', 1)),
    ('pop', lambda: v.pop('z')),
    ('get none', lambda: v.get()),
    ('get three', lambda: v.get(1, 2, 3)),
    ('hash', lambda: hash(v)),
    ('lt', lambda: v < {}),
    ('copy module', lambda: __import__('copy').copy(v)),
    ('new', lambda: dict(type(v)({'a': 1}))),
    ('new list', lambda: type(v)([1])),
    ('reduce', lambda: v.__reduce_ex__(2)),
]:
    attempt(label, thunk)
try:
    v['z'] = 1
except TypeError as e:
    print(e)
for key in ('z', 0):
    try:
        del v[key]
    except TypeError as e:
        print(e)
try:
    v |= {'c': 1}
except TypeError as e:
    print(e)
print(C.z)


class K:
    pass


k = K()
for label, thunk in [
    ('format int', lambda: '{0.__class__}'.format(1)),
    ('format nested', lambda: '{0.__class__.__name__}'.format(k)),
    ('format_map', lambda: '{x.__class__}'.format_map({'x': 2.5})),
    ('getattr', lambda: getattr(k, '__class__')),
    ('object getattribute', lambda: object.__getattribute__(k, '__class__')),
    ('type getattribute', lambda: type.__getattribute__(K, '__class__')),
    ('attrgetter', lambda: operator.attrgetter('__class__.__name__')(k)),
    ('hasattr', lambda: hasattr(1, '__class__')),
    ('attribute', lambda: (1).__class__),
]:
    attempt(label, thunk)
