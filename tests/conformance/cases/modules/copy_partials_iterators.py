# Copies of partial objects and of the builtin iterators (zip, enumerate, filter, reversed) are new objects at the same point, as CPython's reductions give.
import copy
import itertools
import functools

p = functools.partial(max, 1)
q = copy.copy(p)
print(q is p, q(5), q.func is p.func)
r = copy.deepcopy(functools.partial(sorted, [3, 1]))
print(r())
z = zip([1, 2], "ab")
z2 = copy.copy(z)
print(next(z2), list(z))
e = enumerate("abc")
next(e)
print(list(copy.copy(e)), list(e))
f = filter(None, [0, 1, 2])
print(list(copy.copy(f)), list(f))
rev = reversed([1, 2, 3])
next(rev)
print(list(copy.copy(rev)), list(rev))
