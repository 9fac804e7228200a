# The callee is evaluated before the arguments; names in call position resolve like any name.
def noisy(tag):
    print("argument", tag)
    return tag
def f(*a, **k):
    return a, k
class Lookup:
    def __getattr__(self, name):
        print("attribute", name)
        return f
print(Lookup().meth(noisy(1), k=noisy(2)))
try:
    undefined_callee(noisy(3))
except NameError as e:
    print(e)
def pick():
    print("callee")
    return f
print(pick()(noisy(4), *[noisy(5)], **{"x": noisy(6)}))

# A user function named like a builtin wins in call position.
def format(x, spec=""):
    return "user format " + str(x)
print(format(3))
def len(x):
    return -1
print(len([1, 2]))
del len
print(len([1, 2]))

# Duplicate keywords, explicit and through **.
for call in [lambda: f(x=1, **{"x": 2}), lambda: f(**{"x": 1}, **{"x": 2}),
             lambda: f(**{"x": 1}, x=2)]:
    try:
        call()
    except TypeError as e:
        print(e)

# Rebinding self inside a method leaves the caller's variable alone.
class P:
    def __init__(self):
        self.v = 1
    def rebind(self):
        self = None
        return self
    def mutate(self):
        self.v += 1
p = P()
print(p.rebind(), p.v)
p.mutate()
print(p.v)

# Recursion deep but within the limit, then past it.
def depth(n):
    return 0 if n == 0 else 1 + depth(n - 1)
print(depth(900))
def forever(n):
    return forever(n + 1)
try:
    forever(0)
except RecursionError as e:
    print("RecursionError:", e)
print(depth(50))

# A list method called on a temporary acts on the list object itself.
store = [1]
def get():
    return store
get().append(2)
(store if True else None).extend([3])
print(store)

# Methods called through a class: static, class and plain methods, and mro.
class K:
    @staticmethod
    def tally(*a):
        return a
    @classmethod
    def build(cls, *a):
        return cls.__name__, a
    def show(self, *a):
        return self, a
print(K.tally(1, 2), K.build(3), K.show("s", 4), K().build(5))
print(K.mro())
try:
    K.mro(1)
except TypeError as e:
    print(e)
print(int.mro(), bool.mro(), str.mro())
print(ValueError.mro(), KeyError.mro(), BaseException.mro())
try:
    int.mro(1)
except TypeError as e:
    print(e)
