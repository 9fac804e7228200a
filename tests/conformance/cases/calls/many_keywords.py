# Calls of many keywords and parameters, bound through an index of the parameters: each
# keyword finds its parameter, **kwargs keeps the rest, and every misfit has CPython's error.
def f(p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, /, q0, q1=5, *args, k0=-0, k1=-1, k2=-2, k3=-3, k4=-4, k5=-5, k6=-6, k7=-7, k8=-8, k9=-9, k10=-10, k11=-11, **kw):
    return (p0, q0, q1, args, k0, k11, sorted(kw.items())[:3], len(kw))
def g(p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, *, k0=-0, k1=-1, k2=-2, k3=-3, k4=-4, k5=-5, k6=-6, k7=-7, k8=-8, k9=-9, k10=-10, k11=-11):
    return p11, k3
def h(p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, /, *, k0, k1, k2, k3, k4, k5, k6, k7, k8, k9):
    return p0, k9
cases = [
    lambda: h(*range(10), **{f'k{i}': i for i in range(10)}, **{'p3': 1, 'p7': 2}),
    lambda: h(*range(10), **{f'k{i}': i for i in range(1, 9)}, a=1, b=2),
    lambda: h(*range(10), **{f'k{i}': i for i in range(1, 9)}),
    lambda: h(*range(10), **{f'k{i}': i for i in range(10)}),
    lambda: f(*range(12), q0=1, **{f'k{i}': i for i in range(12)}, **{f'z{i}': i for i in range(20)}),
    lambda: f(*range(13), **{f'k{i}': i for i in range(12)}, args=3, kw=4),
    lambda: f(*range(12), **{f'p{i}': i for i in range(12)}, q0=1),
    lambda: f(*range(12), **{f'k{i}': i for i in range(12)}),
    lambda: f(*range(14), **{f'k{i}': i for i in range(12)}, q1=1),
    lambda: g(*range(12), **{f'k{i}': i for i in range(12)}, zz=1),
    lambda: g(*range(11), **{f'k{i}': i for i in range(12)}, p11=9),
    lambda: g(*range(11), **{f'k{i}': i for i in range(12)}, p10=9),
    lambda: g(*range(12), **{f'k{i}': i for i in range(2, 12)}, k0=1, k1=2),
    lambda: g(*range(12), **{f'k{i}': i for i in range(2, 12)}, **{'k2': 1}),
    lambda: g(**{f'p{i}': i for i in range(12)}, **{f'k{i}': i for i in range(12)}),
]
for c in cases:
    try:
        print(c())
    except TypeError as e:
        print('TypeError', e)
