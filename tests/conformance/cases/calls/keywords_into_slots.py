# Keywords of calls in function bodies, each into the slot of its parameter: the defaults of the
# rest (read once the arguments are in), every binding error in CPython's order, and the
# order of evaluation.
def f(a, b=2, c=3):
    return (a, b, c)
def g(a, b, /, c, d=4):
    return (a, b, c, d)
def h(a, b):
    return a, b
def attempt(fn, *args, **kw):
    try:
        return fn(*args, **kw)
    except TypeError as e:
        return str(e)
print(f(1, c=5), f(a=1), f(1, b=7, c=8), f(c=1, a=2))
print(attempt(lambda: f(b=1)), attempt(lambda: f(1, a=2)), attempt(lambda: f(1, d=2)))
print(g(1, 2, c=3), attempt(lambda: g(1, b=2, c=3)), attempt(lambda: g(1, 2, d=5)))
print(attempt(lambda: h(b=1)), attempt(lambda: h(1, b=2)), attempt(lambda: h(b=2, a=1)))
def k(x, y=[]):
    y.append(x)
    return len(y)
print(k(1), k(2, y=[]), k(3))
def order():
    out = []
    def v(n):
        out.append(n)
        return n
    f(v(1), c=v(3), b=v(2))
    try:
        h(v(4), c=v(5))
    except TypeError as e:
        out.append(str(e))
    return out
print(order())
def set_defaults():
    f.__defaults__ = (20, 30)
    return 1
def changed():
    return f(set_defaults(), c=7), f(0, b=5)
print(changed())
