# OrderedDict and Counter subclasses whose own methods their Python-written methods meet, and
# the errors of the dict family's operators between subclasses.
from collections import ChainMap, Counter, OrderedDict, defaultdict
class LastUpdatedOrderedDict(OrderedDict):
    'Store items in the order the keys were last added'
    def __setitem__(self, key, value):
        super().__setitem__(key, value)
        self.move_to_end(key)
d = LastUpdatedOrderedDict([('a', 1), ('b', 2), ('c', 3)])
d.update([('a', 9)])
d.update({'b': 8})
d.update(c=7)
print(list(d.items()))
d['a'] = 0
print(list(d.items()))
d |= {'b': 1}
print(list(d.items()))
print(list((d | {'c': 5}).items()), type(d | {}).__name__)
class Upper(dict):
    def __setitem__(self, k, v): super().__setitem__(k.upper(), v)
u = Upper(a=1); u.update(b=2); u['c'] = 3; print(u)
class CountUpper(Counter):
    def __setitem__(self, k, v): super().__setitem__(k.upper(), v)
c = CountUpper('abca'); print(c); c.update('ab'); print(c); c.update({'z': 1}); print(c)
class O(OrderedDict): pass
class D(defaultdict):
    def __init__(self):
        super().__init__(int)
class C(Counter): pass
class M(dict): pass
def t(f):
    try:
        v = f(); print(type(v).__name__, v)
    except Exception as e:
        print('!', type(e).__name__, e)
t(lambda: O(a=1) | 5)
t(lambda: 5 | O(a=1))
t(lambda: C(a=1) + 5)
t(lambda: C(a=1) - {'a': 1})
t(lambda: {'a': 1} - C(a=1))
t(lambda: C(a=1) & M(a=2))
t(lambda: D() | {'a': 1})
t(lambda: {'a': 1} | D())
t(lambda: ChainMap({'x': 1}) | M(a=1))
t(lambda: M(a=1) | ChainMap({'x': 1}))
t(lambda: M(a=1) | [('b', 2)])
t(lambda: C(a=1) | C(b=2))
t(lambda: C(a=1) + C(a=2, b=-1))
t(lambda: C(a=3) - C(a=1, b=-2))
t(lambda: C(a='x') | C(a=1))
x = M(a=1); x |= [('b', 2)]; print(x)
y = O(a=1); y |= [('b', 2)]; print(y)
z = C(a=1); z += {'a': 2, 'b': -1}; print(z)
try:
    w = C(a=1); w |= 5
except Exception as e: print('!', type(e).__name__, e)
try:
    w = C(a=1); w |= [1, 2]
except Exception as e: print('!', type(e).__name__, e)
class S(Counter):
    def __setitem__(self, k, v):
        super().__setitem__(k, v)
s = S('abracadabra'); print(s, s.most_common(2))
s.subtract('aab'); print(s)
s.update({'a': 10}, z=3); print(s)
s -= C(a=100); print(s)
# Counter's repr: its own truth first, then the dict of its most_common().
class FalseCounter(Counter):
    def __bool__(self): return False
class FixedCommon(Counter):
    def most_common(self, n=None): return [('z', 1)]
class NoLength(Counter):
    def __len__(self): return 0
class Unorderable(Counter):
    def most_common(self, n=None): raise TypeError('no order')
print(repr(FalseCounter('ab')), str(FixedCommon('ab')), NoLength('ab'), Unorderable('ab'))

# An update called inside the class's own __setitem__ or get runs through them again.
n = 0
class B(OrderedDict):
    def __setitem__(self, k, v):
        global n
        n += 1
        if n < 5: self.update({k: v})
        else: super().__setitem__(k, v)
b = B(a=1); print(n, b)
n = 0; b.update(x=2); print(n, b)
n = 0; b['q'] = 3; print(n, b)
class C(Counter):
    def get(self, k, d=None):
        global n
        n += 1
        if n < 5: self.update([k])
        return 0
n = 0; c = C('ab'); print(n, c)
