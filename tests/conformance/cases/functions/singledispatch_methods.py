# A dispatcher's register and dispatch are functions named as the closures CPython's
# singledispatch makes (singledispatch.<locals>.register), whose argument errors they give.
import functools
@functools.singledispatch
def f(x):
    return 'base'
@f.register
def _(x: int):
    return 'int'
@f.register(str)
def _(x):
    return 'str'
f.register(float, lambda x: 'float')
for a in ['register', 'dispatch']:
    o = getattr(f, a)
    print(a, o.__qualname__, o.__name__, type(o).__name__, o.__module__, repr(o).split(' at ')[0])
print(f(1), f('a'), f(1.5), f([]), f.dispatch(int).__name__, f.dispatch(bool).__name__, f.dispatch(list).__name__)
class C:
    @functools.singledispatchmethod
    def m(self, x):
        return 'base'
    @m.register
    def _(self, x: int):
        return 'int'
print(C().m(1), C().m('a'))
for bad in [lambda: f.register(), lambda: f.dispatch(), lambda: f.register(5),
            lambda: f.register(int, 1, 2), lambda: f.dispatch(int, 2)]:
    try:
        print(bad())
    except TypeError as e:
        print('TypeError', e)
