# A set display that starts with a starred set takes a copy of its table when that set has no
# deleted slots, as CPython's update into an empty set does; a dict's keys and other iterables
# are added one by one, and elements after the star are added after it.
t = {7, 15}
print(t, {*t}, {*t, 1}, {1, *t}, {*frozenset(t)}, {x for x in t}, set(list(t)))
t = {7, 15, 23, 31}
print(t, {*t}, {*t, *t}, {*t, 39}, {*list(t)})
d = dict.fromkeys([31, 23, 15, 7])
print({*d}, {*d, *t})
u = set()
for i in range(1, 6):
    u.add(i * 8)
for i in range(1, 3):
    u.discard(i * 8)
print(u, {*u}, {*u, 3}, {3, *u})
print({7, 15, 23}, {0.5, 1, 8, 16}, {(1, 2), 9, 17, 1})
