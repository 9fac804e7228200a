# copy gives new iterators at the same point and new StringIO objects; copy.Error is the module's exception class.
import copy
import io
import itertools

it = iter([1, 2, 3])
next(it)
c = copy.copy(it)
print(c is it, list(c), list(it))
it = iter([1, 2, 3])
d = copy.deepcopy(it)
print(d is it, list(d), list(it))
items = [[1], [2]]
walk = iter(items)
deep = copy.deepcopy(walk)
print(next(deep) is items[0], next(walk) is items[0])
print(list(copy.copy(iter("ab"))), list(copy.copy(iter((1, 2)))), list(copy.copy(iter(range(3)))))
print(list(copy.copy(iter({1: 2}))), list(copy.copy(reversed([1, 2]))))
m = map(str, [1, 2])
m2 = copy.copy(m)
print(m2 is m, next(m2), list(m))
counter = itertools.count()
next(counter)
print(next(copy.copy(counter)), next(counter))
exhausted = iter([1])
list(exhausted)
print(list(copy.copy(exhausted)))

s = io.StringIO("abc")
s.read(1)
t = copy.copy(s)
print(t is s, t.read(), s.read(), t.getvalue())
u = copy.deepcopy(io.StringIO("x\ny"))
print(u.readline(), repr(u.read()))
s.close()
for f in (lambda: copy.copy(s), lambda: copy.copy(x for x in [1])):
    try:
        f()
    except Exception as e:
        print(type(e).__name__, e)

print(copy.Error, copy.error is copy.Error, issubclass(copy.Error, Exception), copy.Error.__name__)
try:
    raise copy.Error("no copy")
except Exception as e:
    print(type(e).__name__, e)
