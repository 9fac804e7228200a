# vars() of a function is its attribute dict: the same dict each time, functools.wraps's
# __wrapped__ in it, and a change made through it or to the function seen by the other.
import functools


def deco(f):
    @functools.wraps(f)
    def w(*a):
        return f(*a)
    return w


@deco
def g(x):
    "doc of g"
    return x


g.extra = 5
lam = lambda: 1
lam.__doc__ = "ld"
lam.tag = "T"
lam.__name__ = "renamed"
lam.__qualname__ = "Q.renamed"
wl = functools.wraps(lam)(lambda: 2)
print(g.__name__, g.__qualname__, g.__doc__, g.__wrapped__.__name__, list(vars(g)), g(3))
print(lam.__name__, lam.__qualname__, lam.__doc__, vars(lam))
print(wl.__name__, wl.__qualname__, wl.__doc__, list(vars(wl)), wl.__wrapped__ is lam, wl())


def plain():
    pass


plain.attr = [1, 2]
v = vars(plain)
print(v, v is vars(plain))
vars(plain)["added"] = 9
print(plain.added)
del vars(plain)["attr"]
print(hasattr(plain, "attr"), vars(plain))
plain.late = 1
print(v)
del plain.late
print(v, vars(plain) is v)
print(list(vars(deco(plain))), list(vars(deco(lam))))
vars(plain)[1] = 2
print(vars(plain))
