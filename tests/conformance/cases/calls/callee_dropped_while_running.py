# A call keeps the function it runs: the name, class attribute or bound method that gave it may
# be rebound or deleted while its arguments are evaluated or its body runs.
def f(x):
    global f
    del f
    made = [x] * 3
    try:
        f
    except NameError as e:
        made.append(len(str(e)))
    return sum(made)
print(f(2))

def g(x):
    return x
def rebind_g():
    global g
    g = None
    return 5
print(g(rebind_g()), g)

class C:
    def m(self, x):
        del C.m
        return x * 2, hasattr(self, 'm')
    def n(self, x):
        C.n = lambda self, x: 'replaced'
        return [x] * 2
c = C()
print(c.m(3))
print(c.n(1), c.n(1))

class Base:
    def step(self, k):
        return k + 1
class Derived(Base):
    def step(self, k):
        del Base.step
        return super().step(k)
try:
    print(Derived().step(1))
except AttributeError as e:
    print('AttributeError', e)
class Derived2(Base):
    def step(self, k):
        return super(Derived2, self).step(k)
def dropping(self, k):
    del Base.step
    return k * 10
Base.step = dropping
print(Derived2().step(4), hasattr(Base, 'step'))

class Holder:
    pass
h = Holder()
def later(v):
    del h.fn
    return v + 100
h.fn = later
print(h.fn(1), hasattr(h, 'fn'))
