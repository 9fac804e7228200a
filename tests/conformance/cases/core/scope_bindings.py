# Names in class bodies, methods and nested scopes: private names rewritten at every kind of
# binding, cells through a class, assignment expressions in nested comprehensions.
class A:
    __x = 1
    def get(self):
        return self.__x, A.__x
    class __Inner:
        __y = 2
        def f(self):
            return self.__y
    def inner(self):
        return A._A__Inner().f()
    import json as __j
    def j(self):
        return self.__j.dumps([1])
    try:
        raise KeyError(1)
    except KeyError as __e:
        __kept = repr(__e)
    def kept(self):
        return self.__kept
    match [1, 2]:
        case [__p, *__rest]:
            __m = (__p, __rest)
    vals = [i for i in range(3)]
    def m(self):
        return self.__m

a = A()
print(a.get(), a.inner(), a.j(), a.kept(), a.m(), A.vals)
print(sorted(k for k in vars(A) if k.startswith('_A')))

def outer():
    x = 0
    class C:
        def bump(self):
            nonlocal x
            x += 1
            return x
        def sup(self):
            return __class__.__name__
    c = C()
    c.bump(); c.bump()
    return x, c.sup()
print(outer())

def walrus():
    data = [[1, 2], [3]]
    out = [[(last := y) for y in row] for row in data]
    return out, last
print(walrus())

g = 10
class G:
    global g
    g = 20
    h = g
print(g, G.h)

def closures():
    fs = []
    for i in range(3):
        def f(i=i):
            return lambda: i * 2
        fs.append(f())
    return [f() for f in fs]
print(closures())

def deep():
    a = 1
    def b():
        def c():
            def d():
                return a
            return d()
        return c()
    return b()
print(deep())

class K:
    x = 5
    y = [x for _ in range(2)] if False else None
    def f(self, __q=3):
        return __q
print(K().f(), K().f(_K__q=4))

def gen():
    x = yield 1
    yield x
it = gen(); next(it); print(it.send(7))

class P:
    def __init__(self):
        self.__v = 1
    def v(self):
        return self.__v
class Q(P):
    def v2(self):
        return super().v()
print(Q().v2(), Q()._P__v)

def dels():
    x = 1
    del x
    try:
        return x
    except UnboundLocalError as e:
        return str(e)
print(dels())

def nl():
    count = 0
    def inc():
        nonlocal count
        count += 1
    [inc() for _ in range(3)]
    return count
print(nl())
