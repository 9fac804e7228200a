# Binding errors name the function by its qualified name and are checked in CPython's order:
# the keywords first, then surplus positional arguments, then missing parameters.
def t(label, f):
    try:
        f()
        print(label, 'ok')
    except TypeError as e:
        print(label, e)
def f(a): pass
def g(a, b=1, *, c, d=2): pass
def h(a, /, b): pass
def v(*args, **kw): pass
def w(a, *args, b): pass
class K:
    def m(self, x): pass
    @classmethod
    def cm(cls, x): pass
    @staticmethod
    def sm(x): pass
    def __init__(self, q): pass
k = K(1)
t('kw', lambda: f(b=2))
t('dup', lambda: f(1, a=2))
t('unexp', lambda: f(1, c=2))
t('many', lambda: f(1, 2))
t('none', lambda: f())
t('g none', lambda: g())
t('g kwonly', lambda: g(1))
t('g many', lambda: g(1, 2, 3))
t('g many kw', lambda: g(1, 2, 3, c=1))
t('g unexp', lambda: g(1, c=1, e=3))
t('h posonly kw', lambda: h(a=1, b=2))
t('h posonly kw2', lambda: h(1, 2, a=3))
t('w', lambda: w(1, 2))
t('m', lambda: k.m())
t('m many', lambda: k.m(1, 2))
t('m kw', lambda: k.m(y=1))
t('m dup', lambda: k.m(1, x=2))
t('cm', lambda: K.cm())
t('sm', lambda: K.sm(1, 2))
t('init', lambda: K())
t('init kw', lambda: K(z=1))
t('unbound', lambda: K.m())
t('lambda', lambda: (lambda x: x)())
t('lambda kw', lambda: (lambda x: x)(y=1))
def outer():
    def inner(a, b): pass
    return inner
t('nested', lambda: outer()(1))
t('two missing', lambda: g.__call__())
def z(a, b, c): pass
t('three', lambda: z())
t('kwonly missing 2', lambda: (lambda *, a, b: 0)())
t('kw many', lambda: f(1, b=2, c=3))
t('posonly many', lambda: h(1))
def dflt(a, b=2): pass
t('dflt many', lambda: dflt(1, 2, 3))
t('dflt kw many', lambda: dflt(1, 2, 3, x=1))
