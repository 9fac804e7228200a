# Every kind of parameter, and the messages for each way binding fails: CPython's for counts and
# positional-only parameters; a repeated, unknown or missing keyword-only argument unprefixed.
def f(a, b=2, /, c=3, *args, d, e=5, **kw):
    return (a, b, c, args, d, e, kw)

print(f(1, d=4))
print(f(1, 20, 30, 40, 50, d=4, z=9))
print(f(1, c=7, d=8, e=9))
print(f(1, d=0, a=5))

def plain(x, y):
    return x - y

def kwonly(*, p, q):
    return p * q

def posonly(a, /, b):
    return a + b

def nothing():
    return 0

def one(a):
    return a

calls = [
    lambda: plain(1),
    lambda: plain(),
    lambda: plain(1, 2, 3),
    lambda: plain(1, x=2),
    lambda: plain(1, z=2),
    lambda: plain(y=1),
    lambda: kwonly(),
    lambda: kwonly(p=1),
    lambda: kwonly(1, p=1, q=2),
    lambda: posonly(a=1, b=2),
    lambda: nothing(1),
    lambda: one(1, 2),
    lambda: f(),
    lambda: f(1, 2, 3, d=1, **{"d": 2}),
    lambda: plain(*[1, 2, 3]),
    lambda: plain(**{"x": 1, "y": 2}),
    lambda: plain(*[5], **{"y": 1}),
    lambda: (lambda q, r=1: q)(),
    lambda: (lambda q, r=1: q)(1, 2, 3),
    lambda: one(z=3),
    lambda: one(1, z=3),
    lambda: posonly(1, 2, a=3),
    lambda: (lambda a, /, b, **kw: (a, b, kw))(a=1, b=2),
    lambda: (lambda a, /, **kw: (a, kw))(1, a=2),
    lambda: (lambda a, b, c: 0)(),
    lambda: (lambda *a, k: (a, k))(1, 2, k=3),
    lambda: (lambda *, x=1, y: (x, y))(y=2, z=0),
    lambda: (lambda **kw: kw)(b=1, a=2),
]
for call in calls:
    try:
        print("ok", call())
    except TypeError as e:
        print("TypeError:", e)

# Defaults are evaluated once, at definition time.
marks = []
def mark():
    marks.append(1) if False else None
    return len(marks)
def uses(v=[]):
    v += [len(v)]
    return v
print(uses(), uses(), uses([9]))

# Decorators are evaluated top to bottom, applied bottom to top.
def tag(name):
    print("evaluate", name)
    def apply(fn):
        print("apply", name)
        return fn
    return apply
@tag("outer")
@tag("inner")
def decorated():
    return "body"
print(decorated())
