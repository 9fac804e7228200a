# __get__, __set__ and __delete__ called by name on the builtin data descriptors (a slot
# member, a property, an unbound super), with every shape of arguments they check.
class A:
    __slots__ = ('x',)


class B(A):
    def f(self):
        return 'B.f'


a = B()
member = A.x
prop = property(lambda self: 'got', lambda self, v: print('set', v), lambda self: print('deleted'))
unbound = super(B)

CALLS = [
    ('__get__', (a,), {}), ('__get__', (a, B), {}), ('__get__', (None, B), {}),
    ('__get__', (None,), {}), ('__get__', (None, None), {}), ('__get__', (), {}),
    ('__get__', (a, B, 3), {}), ('__get__', (a,), {'type': B}), ('__get__', (), {'obj': a}),
    ('__set__', (a, 1), {}), ('__set__', (a,), {}), ('__set__', (a, 1, 2), {}),
    ('__set__', (a, 1), {'x': 2}), ('__set__', (None, 1), {}),
    ('__delete__', (a,), {}), ('__delete__', (), {}), ('__delete__', (a, 1), {}),
    ('__delete__', (a,), {'x': 1}),
]

for name, descriptor in (('member', member), ('property', prop), ('super', unbound)):
    for method, args, kwargs in CALLS:
        try:
            got = getattr(descriptor, method)(*args, **kwargs)
            shown = 'itself' if got is descriptor else type(got).__name__
            print(name, method, len(args), sorted(kwargs), shown)
        except Exception as e:
            print(name, method, len(args), sorted(kwargs), type(e).__name__, e)
