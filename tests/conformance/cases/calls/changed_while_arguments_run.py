# What a call binds is decided once its arguments are evaluated: defaults, a class's __init__
# and __new__ changed by an argument count, as do errors of plain calls and constructors.
def f(a, b=10):
    return a + b
def drop_defaults():
    f.__defaults__ = ()
    return 1
def add_defaults():
    f.__defaults__ = (5, 6)
    return 2
print(f(add_defaults()))
print(f())
try:
    f(drop_defaults())
except TypeError as e:
    print(e)
try:
    f(1, 2, 3)
except TypeError as e:
    print(e)

class C:
    def __init__(self, x):
        self.x = x
def swap_init():
    C.__init__ = lambda self, x: setattr(self, 'y', x * 2)
    return 21
c = C(swap_init())
print(vars(c))
def add_new():
    C.__new__ = lambda cls, x: ('made by __new__', x)
    return 3
print(C(add_new()))

class D:
    def __init__(self, x, y=2):
        self.s = x + y
    def total(self, k, j=0):
        return self.s + k + j
print(D(1).s, D(1, 5).total(1), D(3).total(1, 2))
for bad in [lambda: D(), lambda: D(1, 2, 3), lambda: D(1).total(), lambda: D(1).total(1, 2, 3)]:
    try:
        bad()
    except TypeError as e:
        print(e)
class Returns:
    def __init__(self, v):
        return v
print(Returns(None).__class__.__name__)
try:
    Returns(5)
except TypeError as e:
    print(e)

class E:
    def __init__(self, v):
        self.v = v
    def rebind(self, v):
        global E
        E = D
        return v
print(E(E(1).rebind(7)).v, E.__name__)

def gen():
    got = f(1, (yield 'first'))
    yield got
    yield D((yield 'second')).s
g = gen()
print(next(g), g.send(100), next(g), g.send(40))

def fail_in_argument():
    raise ValueError('from an argument')
try:
    D(fail_in_argument())
except ValueError as e:
    print(e)
try:
    D(1).total(fail_in_argument())
except ValueError as e:
    print(e)

def depth(n):
    return 0 if n == 0 else 1 + depth(n - 1)
class Node:
    def __init__(self, n):
        self.child = Node(n - 1) if n else None
def chain(n):
    node, count = Node(n), 0
    while node:
        node, count = node.child, count + 1
    return count
print(depth(900), chain(300))
