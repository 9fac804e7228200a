# Item stores and deletions refused by immutable and non-container values.
t = ([1],)
try:
    t[0] += [2]
except TypeError as e:
    print(e, t)
s = 'abc'
try:
    s[0] = 'x'
except TypeError as e:
    print(e)
fs = frozenset()
try:
    fs[0] = 1
except TypeError as e:
    print(e)
r = range(3)
try:
    r[0] = 1
except TypeError as e:
    print(e)
try:
    del r[0]
except TypeError as e:
    print(e)
n = None
try:
    n[0] = 1
except TypeError as e:
    print(e)
try:
    del n[0]
except TypeError as e:
    print(e)
d = {}
try:
    d[[1]] = 2
except TypeError as e:
    print(e)
try:
    del d[[1]]
except TypeError as e:
    print(e)
b = b'ab'
try:
    b[0] = 1
except TypeError as e:
    print(e)
try:
    (1).x += 1
except AttributeError as e:
    print(e)
for v in [1.5, 1j, True, len, [].append, {}.keys(), {1}, 'a', (1,), b'x', frozenset()]:
    try:
        del v[0]
    except TypeError as e:
        print(e)
