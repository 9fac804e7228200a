# Displays of three or more constants are folded into a constant by the compiler, which fixes
# their iteration order; displays with any other element are built one element at a time.
print({7, 15, 23}, {31, 7, 15, 23}, {40, 8, 16, 24, 32})
print({-1, -2, 5, 8, 16}, {0.5, 1.5, -0.0, 0.0, 8.0}, {1j, 2j, 3j, 0j})
print({'a', 'b', 'c', 'd'}, {b'x', b'y', b'z'}, {True, 3.5, (1, 2), (3, (4, 5))})
print({1, 1.0, True, 9, 17})

# Operations on constants are folded too, unless their result would be large or they fail.
print({1 + 2, 3 * 4, 2 ** 10, 7 // 2, 1 << 5, 9, 17})
print({~True, not 1, 'abc'[1], (1, 2) + (3,), 33, 41})
print({'a' * 3, 'b' * 2, 'c'}, {(1,) * 3, (2,) * 2, (1, 2)}, {-5 % 3, 8 / 2, 16.0 - 1, 24})
print({'%s' % 1, 'b', 'c', 'dd'}, {2 ** 200, 9, 17, 25}, {1 << 130, 9, 17, 25})
print({'x' * 5000, 'y', 'z'} == {'y', 'z', 'x' * 5000})
try:
    print({1 / 0, 2, 3})
except ZeroDivisionError as e:
    print('ZeroDivisionError', e)

# Not constant: a name, a starred item, two items only.
x = 9
print({1, x, 17, 25}, {*(1, 9, 17), 25}, {17, 9})
print([{i, 8, 16} for i in range(2)])


def in_function():
    return {40, 8, 16, 24, 32}


print(in_function(), frozenset({31, 7, 15, 23}))

# set(s), frozenset(s), update() and |= take a set's layout; a dict's keys come in after one
# resize for all of them.
t = set()
for k in (31, 7, 15, 23, 39):
    t.add(k)
d = dict.fromkeys([31, 7, 15, 23, 39])
print(t, set(t), frozenset(t), t.copy(), t & t)
print(set(d), frozenset(d), set(d.keys()))
u = {1}
u.update(t)
v = set()
v.update(t)
w = {5}
w.update(d)
z = {5}
z |= t
print(u, v, w, z)
