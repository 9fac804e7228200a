# functools: reduce, partial, the caches, wraps, cmp_to_key, total_ordering, single dispatch and cached_property, with normal, keyword, edge and error arguments.
import functools as ft
def show(label, f):
    try:
        r = f()
        print(label, "->", repr(r))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)
show('reduce', lambda: ft.reduce(lambda a, b: a + b, [1, 2, 3]))
show('reduce init', lambda: ft.reduce(lambda a, b: a + b, [], 5))
show('reduce empty', lambda: ft.reduce(lambda a, b: a + b, []))
show('reduce()', lambda: ft.reduce())
show('reduce(1, 2)', lambda: ft.reduce(1, [1, 2]))
show('reduce(f, 1)', lambda: ft.reduce(max, 1))
show('reduce kw', lambda: ft.reduce(max, [1], initial=0))
show('partial', lambda: ft.partial(int, base=2)('101'))
show('partial repr', lambda: repr(ft.partial(max, 1, key=abs)))
show('partial()', lambda: ft.partial())
show('partial(1)', lambda: ft.partial(1))
show('partial nested', lambda: ft.partial(ft.partial(max, 1), 2).args)
show('partial attrs', lambda: (ft.partial(max, 1, a=2).func, ft.partial(max, 1, a=2).args, ft.partial(max, 1, a=2).keywords))
show('partialmethod', lambda: type(ft.partialmethod(max, 1)).__name__)
@ft.lru_cache(maxsize=2)
def sq(x):
    return x * x
show('lru', lambda: [sq(1), sq(2), sq(1), sq(3), sq(2)])
show('lru info', lambda: sq.cache_info())
show('lru clear', lambda: (sq.cache_clear(), sq.cache_info())[1])
show('lru params', lambda: sq.cache_parameters())
show('lru bad maxsize', lambda: ft.lru_cache(maxsize='a'))
show('lru unhashable', lambda: sq([1]))
show('lru typed', lambda: (lambda f: (f(1), f(1.0), f.cache_info()))(ft.lru_cache(typed=True)(lambda x: x))[2])
show('lru None', lambda: ft.lru_cache(None)(abs).cache_info())
show('lru negative', lambda: ft.lru_cache(-1)(abs).cache_info())
show('cache', lambda: ft.cache(abs)(-2))
show('cache()', lambda: ft.cache())
show('wraps', lambda: (lambda g: (g.__name__, g.__doc__, g.__wrapped__ is sq))(ft.wraps(sq)(lambda: 0)))
show('update_wrapper', lambda: ft.update_wrapper(lambda: 0, abs).__name__)
show('update_wrapper()', lambda: ft.update_wrapper())
show('cmp_to_key', lambda: sorted([3, 1, 2], key=ft.cmp_to_key(lambda a, b: b - a)))
show('cmp_to_key()', lambda: ft.cmp_to_key())
show('cmp_to_key cmp other', lambda: ft.cmp_to_key(lambda a, b: 0)(1) < 1)
@ft.total_ordering
class T:
    def __init__(self, v): self.v = v
    def __eq__(self, o): return self.v == o.v
    def __lt__(self, o): return self.v < o.v
show('total_ordering', lambda: (T(1) <= T(2), T(2) >= T(1), T(1) > T(2)))
show('total_ordering none', lambda: ft.total_ordering(type('X', (), {})))
@ft.singledispatch
def f(x): return 'base'
@f.register
def _(x: int): return 'int'
@f.register(str)
def _(x): return 'str'
show('sd', lambda: (f(1), f('a'), f(1.5), f(True)))
show('sd no args', lambda: f())
show('sd registry', lambda: sorted(t.__name__ for t in f.registry))
show('sd dispatch', lambda: f.dispatch(bool).__name__)
show('sd register bad', lambda: f.register(1))
class M:
    @ft.singledispatchmethod
    def m(self, x): return 'base'
    @m.register
    def _(self, x: int): return 'int'
show('sdm', lambda: (M().m(1), M().m('a')))
class CP:
    def __init__(self): self.n = 0
    @ft.cached_property
    def v(self):
        self.n += 1
        return self.n
cp = CP()
show('cached_property', lambda: (cp.v, cp.v, cp.n))
show('cached_property del', lambda: (delattr(cp, 'v'), cp.v)[1])
show('WRAPPER_ASSIGNMENTS', lambda: ft.WRAPPER_ASSIGNMENTS)
