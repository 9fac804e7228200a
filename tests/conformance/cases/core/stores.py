# Stores through nested containers, augmented assignment, slices, unpacking and walrus.
def t(s, f):
    try:
        print(s, '->', repr(f()))
    except Exception as e:
        print(s, '!!', type(e).__name__, e)
t1 = ([1], [2])
t1[0][0] = 9
print(t1)
class K:
    n = 1
k = K()
k.n += 1
print(K.n, k.n)
xs = [0, 1, 2, 3, 4]
try:
    del xs[2.0:]
except TypeError as e:
    print(e)
del xs[10**20:]
print(xs)
print(xs[-10**20:10**20])
xs[10**20:] = [7]
print(xs)
try:
    xs[1.5]
except TypeError as e:
    print(e)
try:
    a[b]
except NameError as e:
    print(e)
try:
    c[d] = 1
except NameError as e:
    print(e)
d = {'k': [1]}
try:
    d.k
except AttributeError as e:
    print(e)
try:
    d.k[0] = 1
except AttributeError as e:
    print(e)
cnt = [0]
def a():
    cnt[0] += 1
    return 'x'
def b():
    cnt[0] += 10
    return 'y'
dd = {'x': {'y': 1}}
dd[a()][b()] += 1
print(dd, cnt)
def mk():
    return K()
mk().n += 1
ys = [[1, 2], [3, 4]]
ys[1:][0][0] += 100
print(ys)
xs = [1, 2, 3, 4, 5, 6]
xs[::2] = [0, 0, 0]
print(xs)
try:
    xs[::2] = [1]
except ValueError as e:
    print(e)
xs[1:3] = 'abcd'
print(xs)
del xs[::3]
print(xs)
first, *rest = [1, 2, 3]
*init, last = 'abc'
print(first, rest, init, last)
try:
    p, q, *r = [1]
except ValueError as e:
    print(e)
try:
    p, q = 1
except TypeError as e:
    print(e)
if (n := 10) > 5:
    print(n)
print([y for x in range(5) if (y := x * 2) > 4], y)
try:
    a, b = range(10**12)
except ValueError as e:
    print(e)
try:
    a, b, c = {1: 2, 3: 4}
except ValueError as e:
    print(e)
a, (b, *c), d = 1, 'xyz', [4]
print(a, b, c, d)
