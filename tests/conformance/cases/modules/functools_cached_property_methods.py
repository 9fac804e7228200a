# cached_property's own methods and attributes as CPython's functools has them, and __set_name__ failures reported as CPython 3.11 reports them.
import functools
def f(s):
    'doc'
    return 7
cp = functools.cached_property(f)
print(repr(cp.__doc__), cp.attrname, cp.func is f, cp.__module__)
for n in ['setter', '__set__', '__delete__', 'getter', 'fget']:
    try:
        getattr(cp, n)
    except AttributeError as e:
        print(n, 'AttributeError')
try:
    class C:
        a = cp
        b = cp
except Exception as e:
    print(type(e).__name__, e, repr(e.__cause__))
print(cp.attrname)
class D: pass
print(cp.__get__(None, D) is cp)
cp2 = functools.cached_property(f)
class E:
    x = cp2
e = E()
print(cp2.__get__(e), vars(e), cp2.attrname)
vars(e)['x'] = 9
print(cp2.__get__(e), E().x)
print(cp2.__set_name__(E, 'x'))
for call in [lambda: cp2.__set_name__(E, 'y'), lambda: cp2.__get__(1), lambda: cp2.__get__(),
             lambda: functools.cached_property(f).__get__(e),
             lambda: functools.cached_property(f).__get__(e, E, 3)]:
    try:
        print(call())
    except Exception as ex:
        print(type(ex).__name__, ex)
x = lambda s: 1
for _ in range(3):
    x = functools.cached_property(x.__get__)
class G:
    p = x
try:
    print(G().p)
except Exception as ex:
    print(type(ex).__name__, ex)
class Bad:
    def __set_name__(self, o, n):
        raise ValueError('no')
try:
    class H:
        q = Bad()
except Exception as ex:
    print(type(ex).__name__, ex, repr(ex.__cause__), ex.__suppress_context__)
y = lambda s: 1
for _ in range(30000):
    y = functools.cached_property(y.__get__)
class K:
    p = y
try:
    print(K().p)
except Exception as ex:
    print(type(ex).__name__)
