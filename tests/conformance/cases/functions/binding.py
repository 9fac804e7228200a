# Argument binding beyond the core table: ** and * feeding named, keyword-only and
# positional-only parameters; mutable defaults shared across calls.
def plain(x, y):
    return x - y
def kw(a, *, b, c=3):
    return a, b, c
def po(a, b=2, /, *args, **kw):
    return a, b, args, kw
def va(*args, **kwargs):
    return args, kwargs
def defaults(a, b=[], c=None):
    b.append(a)
    return b, c
calls = [
    lambda: plain(*(1,), **{"y": 2}),
    lambda: plain(**{"y": 2, "x": 1}),
    lambda: plain(*[1, 2], **{}),
    lambda: kw(1, 2),
    lambda: kw(1, b=2, c=4),
    lambda: kw(a=0, b=1),
    lambda: kw(1, 2, 3),
    lambda: po(1),
    lambda: po(1, 2, 3, a=4, b=5),
    lambda: po(a=1),
    lambda: va(),
    lambda: va(1, *[2, 3], x=4, **{"y": 5}),
    lambda: defaults(1),
    lambda: defaults(2),
    lambda: defaults(3, [], c=0),
    lambda: (lambda a, b=2, *, c: (a, b, c))(1, c=3),
    lambda: (lambda *, c: c)(c=1),
    lambda: (lambda a, /: a)(1),
    lambda: (lambda a, /: a)(),
    lambda: (lambda **k: k)(**{"a": 1}, b=2),
]
for call in calls:
    try:
        print("ok", call())
    except TypeError as e:
        print("TypeError:", e)

# Defaults are evaluated once, in the defining scope, never in the caller's.
k = 1
def make():
    k = 2
    def inner(v=k, *, w=k * 10):
        return v, w
    return inner
k = 3
def caller():
    k = 4
    return make()()
print(caller())
seen = []
def counted():
    seen.append(1)
    return len(seen)
def once(v=counted()):
    return v
print(once(), once(), once(7), len(seen))
