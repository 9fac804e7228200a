# Callables of every kind stored, passed as keys, decorated and called later.
def deco(fn):
    def wrapper(*a, **k):
        return fn(*a, **k) * 2
    wrapper.__name__ = fn.__name__
    wrapper.__doc__ = fn.__doc__
    return wrapper
@deco
def sq(x):
    "square"
    return x * x
print(sq(3), sq.__name__, sq.__doc__)
class Reg:
    def __init__(self):
        self.fns = {}
    def register(self, fn):
        self.fns[fn.__name__] = fn
        return fn
reg = Reg()
@reg.register
def hello():
    return 'hi'
print(reg.fns['hello'](), list(reg.fns))
class Cls:
    def __init__(self, v):
        self.v = v
    def get(self):
        return self.v
m = Cls(4).get
print(m(), m.__self__.v, m.__name__, m.__qualname__, m.__func__.__name__)
f = Cls.get
print(f(Cls(7)), f.__name__, f.__qualname__)
print(sorted([Cls(3), Cls(1)], key=Cls.get)[0].v)
print([str.upper(s) for s in "ab"])
print(max(['aa', 'b'], key=len), min([3, 1, 2], key=lambda x: -x))
def apply(f, *args, **kw):
    return f(*args, **kw)
print(apply(dict, a=1), apply(int, '10', base=2), apply(str.split, 'a b'))
nums = [3, 1, 2]
nums.sort(key=lambda x: -x, reverse=True)
print(nums)
d = dict(a=1)
d.update({'b': 2}, c=3)
print(d, sorted(d.items(), key=lambda kv: kv[1], reverse=True))
print(int.__name__, type(None).__name__ if False else None)
x = [1, 2, 3]
print(x.__len__(), 'abc'.__contains__('b'), (5).__add__(3), [1].__eq__([1]))
g = (i * i for i in range(3))
print(next(g) if False else list(g))
print(getattr(x, 'append').__name__, callable(x.append), callable(5))
print((lambda: 0).__name__)
def kwo(a, *, b=2, **rest):
    return a, b, rest
print(kwo(1, c=3, b=4), kwo(*[5], **{'b': 6, 'z': 7}))
print((lambda *a: a)(*range(3), *'xy'))
