# Order of evaluation in chained, augmented and unpacking assignments.
log = []
class T:
    def __setitem__(self, k, v):
        log.append(('set', k, v))
    def __getitem__(self, k):
        log.append(('get', k))
        return 0
def v(x):
    log.append(('eval', x))
    return x
t = T()
t[v('k1')] = t[v('k2')] = v('value')
print(log)
log.clear()
t[v('a')] += v(1)
print(log)
log.clear()
a = b = c = [v(1)]
print(a is b is c, log)
i = 0
xs = [10, 20]
i, xs[i] = 1, 99
print(i, xs)
x = [1, 2]
x[0], x[1] = x[1], x[0]
print(x)
class A:
    pass
o = A()
o.p = o.q = 5
print(o.p, o.q)
k, *rest = s = 'hello'
print(k, rest, s)
def f():
    log.append('f')
    return [0, 0]
f()[v(0)] = v(7)
print(log)
