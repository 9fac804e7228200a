# Wrong arguments to the methods of list, set, dict, OrderedDict, deque, tuple and Counter:
# CPython's exception types and texts.
from collections import deque, Counter, OrderedDict, defaultdict
def t(f):
    try: print(repr(f()))
    except Exception as e: print(type(e).__name__, e)
L = [3, 1, 2]
t(lambda: L.index(5)); t(lambda: L.index(1, 2)); t(lambda: L.index()); t(lambda: L.pop(10)); t(lambda: [].pop()); t(lambda: L.insert(1)); t(lambda: L.remove(9))
t(lambda: L.sort(key=1)); t(lambda: L.sort(1)); t(lambda: L.count()); t(lambda: L.copy(1)); t(lambda: L.index(1, 'a')); t(lambda: L.append(x=1))
t(lambda: [1, 'a'].sort()); t(lambda: L.extend(1)); t(lambda: L.pop('a')); t(lambda: L.index(2, -100, 100))
S = {1, 2}
t(lambda: S.remove(3)); t(lambda: set().pop()); t(lambda: S.union(1)); t(lambda: S.issubset(1)); t(lambda: S.add()); t(lambda: S.discard([]))
t(lambda: S.update([1], 2)); t(lambda: S.intersection()); t(lambda: frozenset().add); t(lambda: S.isdisjoint()); t(lambda: S.difference_update([[]]))
t(lambda: S.symmetric_difference(1, 2)); t(lambda: {1} <= [1]); t(lambda: S.copy(1)); t(lambda: S.remove([]))
D = {'a': 1}
t(lambda: D.pop()); t(lambda: D.pop('z')); t(lambda: {}.popitem()); t(lambda: D.get()); t(lambda: D.setdefault()); t(lambda: D.update(1)); t(lambda: D.update([1]))
t(lambda: D.update([(1,)])); t(lambda: dict.fromkeys(1)); t(lambda: D.fromkeys()); t(lambda: D.update({}, {})); t(lambda: D.keys(1)); t(lambda: D.get([]))
t(lambda: OrderedDict().popitem()); t(lambda: OrderedDict(a=1).move_to_end('b')); t(lambda: OrderedDict().popitem(last=0)); t(lambda: defaultdict(1))
q = deque([1, 2, 3])
t(lambda: q.index(9)); t(lambda: q.remove(9)); t(lambda: deque().pop()); t(lambda: deque().popleft()); t(lambda: q.rotate('a')); t(lambda: q.insert(1)); t(lambda: deque(maxlen=1).insert(0, 1) or deque([1], maxlen=1).insert(0, 2))
t(lambda: q.index(1, 'a')); t(lambda: q.count()); t(lambda: deque(maxlen=-1)); t(lambda: deque(maxlen='a')); t(lambda: q.extend(1)); t(lambda: q.maxlen); t(lambda: q.copy())
tp = (1, 2, 1)
t(lambda: tp.index(3)); t(lambda: tp.count()); t(lambda: tp.index(1, 1)); t(lambda: tp.index(1, 'a'))
c = Counter('aab')
t(lambda: c.most_common(1.5)); t(lambda: c.most_common(-1)); t(lambda: c.total(1)); t(lambda: c.elements(1)); t(lambda: c.update(1)); t(lambda: c.subtract(1, 2)); t(lambda: c.popitem()); t(lambda: c['zz'])
t(lambda: Counter(1)); t(lambda: c.update([[1]])); t(lambda: c.most_common(n=1)); t(lambda: Counter('ab', 'c'))
t(lambda: [1].index(1, None)); t(lambda: (1,).index(1, None)); t(lambda: deque([1]).index(1, 0, None))
t(lambda: Counter().update(1, 2)); t(lambda: Counter().total(x=1)); t(lambda: Counter().elements(x=1))
t(lambda: Counter().most_common(1, 2)); t(lambda: Counter().most_common(x=2)); t(lambda: deque().insert(1, 2, 3))
t(lambda: deque().insert(x=1)); t(lambda: deque().rotate(1, 2)); t(lambda: deque().index())
