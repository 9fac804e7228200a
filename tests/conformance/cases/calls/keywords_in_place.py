# Keyword arguments of plain functions and methods: the parameters they fill, the defaults
# of the rest, and every binding error, in CPython's order.
def f(a, b=2, c=3):
    return (a, b, c)
def g(a, /, b, c=3):
    return (a, b, c)
class K:
    def m(self, x, y=10):
        return (x, y)
k = K()
print(f(1, c=5), f(1, b=4, c=5), f(a=0), f(c=9, a=8), f(1, 2, c=0))
print(g(1, b=2), g(1, c=4, b=5), k.m(1, y=2), k.m(x=3), K.m(k, y=0, x=1))
bound = k.m
print(bound(y=1, x=2), [f(i, c=i) for i in range(3)])
for call in [lambda: f(1, a=2), lambda: f(b=1), lambda: f(1, d=4), lambda: g(a=1, b=2),
             lambda: g(1, a=1, b=2), lambda: k.m(y=1), lambda: k.m(1, x=2), lambda: f(c=1, b=2),
             lambda: bound(1, y=2, z=3), lambda: g(1, 2, b=3)]:
    try:
        print(call())
    except TypeError as e:
        print(e)
def order(tag):
    print('evaluated', tag)
    return tag
print(f(order(1), c=order(3), b=order(2)))
def set_defaults():
    f.__defaults__ = (20, 30)
    return 1
print(f(set_defaults(), c=7), f(0))
