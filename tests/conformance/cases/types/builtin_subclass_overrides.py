# Instances of classes deriving from str, int, list and dict whose overrides some reads meet and
# others pass by.
from collections import OrderedDict, Counter, defaultdict, deque
class S(str):
    def __str__(self): return "S!"
    def __len__(self): return 99
class I(int):
    def __index__(self): return 3
    def __int__(self): return 4
class L(list):
    def __getitem__(self, i): return 'g'
class D(dict):
    def __getitem__(self, k): return 'g'
    def get(self, k, d=None): return 'G'
    def __contains__(self, k): return False
    def keys(self): return ['zz']
def t(tag, f):
    try:
        print(tag, repr(f()))
    except Exception as e:
        print(tag, '!', type(e).__name__, e)
s = S('abc'); i = I(7); l = L([1, 2, 3]); d = D(a=1)
t('str(s)', lambda: str(s)); t('f', lambda: f"{s}"); t('%s', lambda: "%s" % s); t('fmt', lambda: "{}".format(s))
t('s+', lambda: s + 'x'); t('upper', lambda: type(s.upper()).__name__); t('len', lambda: len(s)); t('join', lambda: '-'.join([s, s]))
t('print', lambda: print(s)); t('s[0]', lambda: s[0]); t('iter', lambda: list(s)); t('in', lambda: 'a' in s)
t('i+1', lambda: i + 1); t('range', lambda: list(range(i))); t('[0]*i', lambda: [0] * i); t('hex', lambda: hex(i)); t('int', lambda: int(i)); t('l[i]', lambda: [1,2,3,4,5][i])
t('l[0]', lambda: l[0]); t('for', lambda: [x for x in l]); t('l[:]', lambda: l[:]); t('sorted', lambda: sorted(l)); t('a,b,c=', lambda: (lambda a,b,c: (a,b,c))(*l)); t('min', lambda: min(l))
t('d[a]', lambda: d['a']); t('d.get', lambda: d.get('a')); t('in', lambda: 'a' in d); t('dict(d)', lambda: dict(d)); t('**', lambda: {**d}); t('f(**d)', lambda: (lambda **k: k)(**d))
t('items', lambda: list(d.items())); t('values', lambda: list(d.values())); t('list', lambda: list(d)); t('len', lambda: len(d)); t('d==', lambda: d == {'a': 1})
t('json', lambda: __import__('json').dumps(d)); t('copy', lambda: __import__('copy').copy(d)); t('str.format_map', lambda: '{a}'.format_map(d))
t('Counter(d)', lambda: Counter(d)); t('OrderedDict(d)', lambda: OrderedDict(d)); t('dict.update', lambda: (lambda x: (x.update(d), x)[1])({}))
t('sorted(d)', lambda: sorted(d)); t('max(d,key)', lambda: max(d, key=d.get))
