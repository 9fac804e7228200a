# defaultdict subclasses with __missing__ (super() reaching defaultdict's own), and deque.maxlen read on the class as a read-only descriptor.
import collections
d = collections.deque([1], 3)
print(type(collections.deque.maxlen).__name__, d.maxlen, collections.deque().maxlen)
print(repr(collections.deque.maxlen), collections.deque.maxlen.__get__(d), collections.deque.maxlen.__name__)
for f in (lambda: setattr(d, 'maxlen', 4), lambda: collections.deque.maxlen.__set__(d, 4)):
    try:
        f()
    except AttributeError as ex:
        print('AttributeError', ex)
class D(collections.defaultdict):
    def __missing__(self, key):
        return key * 2
dd = D(int)
print(dd['ab'], dict(dd), dd.get('x'), 'ab' in dd)
class E(collections.defaultdict):
    pass
e = E(list); e['a'].append(1); print(e, type(e).__name__)
class F(collections.defaultdict):
    def __missing__(self, key):
        value = super().__missing__(key)
        print('missing', key, value)
        return value
f = F(lambda: 7); print(f['q'], dict(f))
plain = collections.defaultdict(list)
print(plain.__missing__('k'), dict(plain))
try:
    collections.defaultdict().__missing__('z')
except KeyError as ex:
    print('KeyError', ex)
print(hasattr(collections.defaultdict(), '__missing__'))
