# Deletion of every target form.
x = 1
del x
try:
    x
except NameError as e:
    print(e)
try:
    del x
except NameError as e:
    print(e)
xs = list(range(10))
del xs[0]
del xs[-1]
del xs[1:3]
del xs[::2]
print(xs)
del xs[10**20:]
del xs[-10**20:1]
print(xs)
try:
    del xs[2.0:]
except TypeError as e:
    print(e)
try:
    del xs[10]
except IndexError as e:
    print(e)
d = {'a': 1, 'b': {'c': 2}}
del d['b']['c']
del d['a']
print(d)
try:
    del d['zz']
except KeyError as e:
    print(repr(e))
class C:
    k = 1
c = C()
c.a = 1
c.b = 2
del c.a, c.b
print(hasattr(c, 'a'))
try:
    del c.a
except AttributeError as e:
    print(e)
del C.k
print(hasattr(C, 'k'))
def f():
    pass
f.tag = 1
del f.tag
try:
    del f.tag
except AttributeError as e:
    print(e)
a, b, (c2, d2) = 1, 2, (3, 4)
del a, (b, [c2, d2])
try:
    print(a)
except NameError as e:
    print(e)
def g():
    v = 1
    del v
    try:
        return v
    except UnboundLocalError as e:
        return str(e)
print(g())
def h():
    n = 1
    def inner():
        return n
    del n
    try:
        return inner()
    except NameError as e:
        return str(e)
print(h())
t = (1, 2)
try:
    del t[0]
except TypeError as e:
    print(e)
s = 'abc'
try:
    del s[0]
except TypeError as e:
    print(e)
ba = bytearray(b'abcdef')
del ba[1:3]
del ba[0]
print(ba)
rows = [[1, 2], [3, 4]]
del rows[1][0]
del rows[0][:]
print(rows)
def make():
    return [1, 2, 3]
del make()[0]
box = [C()]
box[0].z = 1
del box[0].z
print(hasattr(box[0], 'z'))
