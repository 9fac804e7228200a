# Equality of Counter, defaultdict, OrderedDict, ChainMap and deque with each other and with
# dicts and lists; the unhashable kinds; deletion of missing keys.
from collections import ChainMap, Counter, OrderedDict, defaultdict, deque


def show(f):
    try:
        print(f())
    except Exception as e:
        print(type(e).__name__, e)


for f in [
    lambda: [Counter(a=1) == Counter(a=1, b=0), Counter(a=1) != Counter(a=1, b=0)],
    lambda: [Counter(a=1) == {"a": 1}, Counter(a=1, b=0) == {"a": 1}, {"a": 1} == Counter(a=1)],
    lambda: [Counter() == {}, defaultdict(int) == {}, defaultdict(int, a=1) == defaultdict(list, a=1)],
    lambda: [defaultdict(int, a=1) == OrderedDict(a=1), OrderedDict(a=1, b=2) == OrderedDict(b=2, a=1)],
    lambda: [OrderedDict(a=1, b=2) == {"b": 2, "a": 1}, ChainMap({1: 2}) == ChainMap({1: 2})],
    lambda: [ChainMap({1: 2}, {1: 3}) == {1: 2}, {1: 2} == ChainMap({1: 2}, {3: 4})],
    lambda: [ChainMap() == ChainMap({}), ChainMap({1: 2}) == [1], ChainMap({1: 2}) != {1: 2}],
    lambda: [deque([1, 2]) == deque([1, 2.0]), deque([1]) == [1], deque([1], maxlen=2) == deque([1])],
    lambda: hash(frozenset({1})) == hash(frozenset({1})),
]:
    show(f)
for v in [[], {}, deque(), Counter(), ChainMap(), {}.keys(), set(), bytearray(), (1, [2])]:
    show(lambda: hash(v))
for f in [lambda: {[1]: 2}, lambda: {deque(): 1}, lambda: set([[1]]), lambda: frozenset([{}])]:
    show(f)

c = Counter(a=1)
del c["zz"]
del c["a"]
print(c)


def delete(mapping, key):
    try:
        del mapping[key]
        print(mapping)
    except KeyError as e:
        print("KeyError", e)


delete(defaultdict(int), "zz")
delete(ChainMap({1: 2}, {3: 4}), 3)
delete(OrderedDict(a=1), "b")

print(type(Counter()), type(OrderedDict()), type(ChainMap()), type(deque()), type(defaultdict()))
