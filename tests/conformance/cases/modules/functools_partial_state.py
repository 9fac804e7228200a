import functools
p = functools.partial(print, 1, sep="-")
r = p.__reduce__()
print(r[0], r[1], r[2][0], r[2][1:])
p.attr = 5
print(p.__reduce__()[2][1:])
del p.attr
print(p, p.func, p.args, p.keywords)
print(p.__reduce__()[2][1:])
p(2)
q = functools.partial(len)
q.__setstate__((print, (7,), {"end": "!\n"}, {"note": 1}))
print(q.func, q.args, q.keywords, q.note)
q()
q.__setstate__((print, (), None, None))
print(q.args, q.keywords)
for bad in [(1,), (print, [], {}, None), (5, (), {}, None), (print, (), [], None)]:
    try:
        q.__setstate__(bad)
    except TypeError as e:
        print("TypeError", e)
try:
    q.__setstate__(5)
except TypeError as e:
    print("TypeError", e)
class P(functools.partial): pass
s = P(max, 1)
print(s.__reduce__()[0], s.__reduce__()[1], s.__reduce__()[2][1:])
import copy
c = copy.copy(p); print(c.args, c.keywords, c.func)
