# index, count and remove test identity before __eq__ and stop where CPython stops.
class E:
    def __init__(self, n):
        self.n = n
    def __eq__(self, other):
        print('eq', self.n, getattr(other, 'n', other))
        return isinstance(other, E) and self.n == other.n
a, b, c = E(1), E(2), E(3)
xs = [a, b, c, b]
print(xs.index(b))
print(xs.count(b))
xs.remove(b)
print(len(xs), b in xs)
print(xs.index(c))
nan = float('nan')
ys = [nan, 1]
print(ys.index(nan), ys.count(nan), nan in ys)
ys.remove(nan)
print(ys)
t = (a, b)
print(t.index(b), t.count(a))
m = [1, 2, 3]
fn = m.append
m2 = m
fn(4)
print(m2)
s = 'abc'
print(s.upper(), 'a-b'.split('-'))
