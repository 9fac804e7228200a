import collections

for t in (list, dict, set, bytearray, slice, collections.deque, collections.OrderedDict,
          collections.defaultdict, collections.Counter, frozenset, tuple, int, str):
    print(t.__name__, t.__hash__ is None)
print(tuple.__hash__((1, 2)) == hash((1, 2)))
try:
    list.__hash__([])
except TypeError as e:
    print('TypeError', e)
