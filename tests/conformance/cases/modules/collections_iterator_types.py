# The iterator types of OrderedDict and the other containers' walks, and their length hints.
import collections
od = collections.OrderedDict(a=1)
for x in [iter(od), iter(od.keys()), iter(od.values()), iter(od.items()), reversed(od), reversed(od.keys()),
          iter({}), iter({}.values()), reversed({}.items()), iter(collections.deque()), reversed(collections.deque()),
          iter(collections.Counter()), iter(collections.defaultdict(int)), iter(collections.ChainMap()),
          iter(set()), iter(frozenset()), iter(range(3)), iter('é'), iter(b''), iter(bytearray()),
          enumerate([]), zip(), map(len, []), filter(None, []), reversed([]), reversed((1,)), reversed('ab'), reversed(range(2))]:
    print(type(x).__name__)
import operator
print(operator.length_hint(iter(od.keys()), -1), operator.length_hint(reversed(od), -1), operator.length_hint(iter({1: 2}), -1))
