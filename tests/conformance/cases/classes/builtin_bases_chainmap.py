import collections
from collections import ChainMap

class Defaults(ChainMap):
    def __missing__(self, key):
        return f'<{key}>'

d = Defaults({'a': 1}, {'b': 2})
print(d['a'], d['b'], d['zz'], d.get('zz', 'dflt'), 'zz' in d)
print(repr(d), str(d), len(d), sorted(d), list(d.items()))
print(type(d).__name__, isinstance(d, ChainMap), isinstance(d, collections.abc.MutableMapping))
print(isinstance(d, dict), issubclass(Defaults, ChainMap))
c = d.new_child({'c': 3})
print(type(c).__name__, c, c['c'], c['missing'])
p = c.parents
print(type(p).__name__, p)
cp = d.copy()
cp['x'] = 9
print(type(cp).__name__, cp, d)
print(type(d | {'y': 1}).__name__, d | {'y': 1})
print(type({'y': 1} | d).__name__, {'y': 1} | d)
e = Defaults()
e |= {'k': 1}
print(type(e).__name__, e)
f = Defaults.fromkeys('ab', 0)
print(type(f).__name__, f)
d['new'] = 5
del d['a']
print(d.maps, d == {'b': 2, 'new': 5})
try:
    del d['b']
except KeyError as ex:
    print('KeyError', ex)
try:
    hash(d)
except TypeError as ex:
    print('TypeError', ex)

class Layered(ChainMap):
    def __init__(self, *maps, name='x'):
        super().__init__(*maps)
        self.name = name
    def __repr__(self):
        return f'Layered[{self.name}]({len(self.maps)})'
l = Layered({'a': 1}, name='cfg')
print(l, repr(l), str(l), l.name, l['a'], l.maps)
print(l.new_child())
l.maps.append({'q': 1})
print(l['q'], len(l))

class Counting(ChainMap):
    def __getitem__(self, key):
        return super().__getitem__(key) * 2
cc = Counting({'a': 1})
print(cc['a'], cc.get('a'))

# setdefault reads the key through the class, so __missing__ answers it.
print(d.setdefault('absent', 7), 'absent' in d)
print(cc.setdefault('a', 0), cc.setdefault('n', 4), cc.maps)
try:
    Counting(1, 2)['a']
except TypeError as ex:
    print('TypeError', ex)
