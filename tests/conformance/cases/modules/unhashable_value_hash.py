import collections

values = [[], {}, set(), bytearray(), slice(1), collections.deque(), collections.OrderedDict(),
          collections.defaultdict(int), collections.Counter(), (), frozenset(), 'a', 1]
for v in values:
    print(type(v).__name__, v.__hash__ is None)
print(().__hash__() == hash(()), 'a'.__hash__() == hash('a'))
