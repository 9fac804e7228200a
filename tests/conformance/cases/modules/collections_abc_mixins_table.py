# getattr defaults on modules, lazy itertools over iterators, and collections.abc mixin methods.
import itertools, collections, functools, heapq, copy, enum, collections.abc as cabc
print(getattr(itertools, 'nope', 5), hasattr(functools, 'nope'), type(collections.deque()) is collections.deque)
it = iter('abcd'); print(list(itertools.zip_longest(it, it)))
print(list(itertools.islice(itertools.chain([0], itertools.count(1)), 3)))
a, b = itertools.tee(itertools.count()); print(next(a), next(a), next(b))
try: itertools.islice('a', 0, 1, -1)
except ValueError as e: print(e)
class M(cabc.Mapping):
    def __init__(self): self.d = {'a': 1}
    def __getitem__(self, k): return self.d[k]
    def __iter__(self): return iter(self.d)
    def __len__(self): return 1
m = M(); print(m.get('a'), list(m.keys()), list(m.items()), 'a' in m, m == {'a': 1})
print(list(heapq.merge([3, 1], [2], key=lambda x: -x)))
class S(cabc.MutableSequence):
    def __init__(self): self.l = []
    def __getitem__(self, i): return self.l[i]
    def __setitem__(self, i, v): self.l[i] = v
    def __delitem__(self, i): del self.l[i]
    def __len__(self): return len(self.l)
    def insert(self, i, v): self.l.insert(i, v)
s = S(); s.append(1); s.extend([2, 3]); s += [4]; print(s.l, s.index(2), s.count(1), list(reversed(s)), s.pop(), s.l)
class ST(cabc.Set):
    def __init__(self, it=()): self.s = set(it)
    def __contains__(self, x): return x in self.s
    def __iter__(self): return iter(self.s)
    def __len__(self): return len(self.s)
print(sorted(ST([1, 2]) | ST([3])), ST([1]) <= ST([1, 2]), sorted(ST([1, 2]) & ST([2])), ST([1]).isdisjoint([2]))
