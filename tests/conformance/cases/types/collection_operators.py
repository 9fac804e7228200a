# Operators of deque, ChainMap, Counter, defaultdict and OrderedDict, with CPython's result types
# and TypeError texts.
from collections import ChainMap, Counter, OrderedDict, defaultdict, deque


def show(f):
    try:
        r = f()
        print(type(r).__name__, r)
    except Exception as e:
        print(type(e).__name__, e)


bounded = deque([1, 2], maxlen=3)
for f in [
    lambda: deque([1, 2]) * 2,
    lambda: 2 * deque([1, 2]),
    lambda: True * deque([1, 2]),
    lambda: deque([1, 2]) * -1,
    lambda: bounded * 3,
    lambda: bounded * 10**12,
    lambda: deque([1, 2, 3], maxlen=2) + deque([4]),
    lambda: deque([1]) + [1],
    lambda: [1] + deque([1]),
    lambda: deque([1]) * 1.5,
    lambda: 1.5 * deque([1]),
    lambda: deque() * "a",
    lambda: "a" * deque(),
    lambda: deque([1]) * 2**70,
    lambda: deque([1]) - deque([1]),
]:
    show(f)

alias = q = deque([1, 2], maxlen=3)
q *= 2
q += [7]
print(q, alias is q)

cm = ChainMap({1: 2}, {3: 4, 1: 0})
for f in [
    lambda: cm | {5: 6},
    lambda: {5: 6, 1: 9} | cm,
    lambda: cm | ChainMap({3: 9}),
    lambda: OrderedDict(z=0) | ChainMap({"a": 1}),
    lambda: cm | [1],
    lambda: [1] | cm,
]:
    show(f)
print(cm)
alias = cm
cm |= {7: 8}
cm |= [(9, 9)]
print(cm, alias is cm)

for f in [
    lambda: [Counter(a=1) < Counter(a=2), Counter(a=1) < Counter(a=1), Counter(a=1) <= Counter(a=1)],
    lambda: [Counter(a=1) > Counter(), Counter(a=1) >= Counter(a=1, b=0), Counter(a=1) < Counter(b=1)],
    lambda: [Counter(a=-1) < Counter(), Counter() <= Counter(a=0), Counter(a=1) > Counter(a=1, b=0)],
    lambda: Counter(a=1) < {"a": 2},
    lambda: Counter(a=1) >= 5,
    lambda: +Counter(a=1, b=-1, c=0),
    lambda: -Counter(a=1, b=-1, c=0),
    lambda: Counter(a=1) | {"b": 2},
    lambda: {"b": 2} | Counter(a=1),
    lambda: Counter(a=1) | OrderedDict(b=2),
    lambda: defaultdict(int, {1: 2}) | {3: 4},
    lambda: ({3: 4} | defaultdict(list, {1: 2})).default_factory,
    lambda: defaultdict(int) | OrderedDict(a=1),
    lambda: OrderedDict(a=1) | {"b": 2},
    lambda: {"b": 2} | OrderedDict(a=1),
    lambda: OrderedDict(a=1) | defaultdict(int),
]:
    show(f)

dd = defaultdict(int)
print(dd.default_factory, defaultdict().default_factory)
dd.default_factory = list
dd[1].append(2)
print(dd)

tally = Counter(a=1, b=2)
alias = tally
tally += {"b": -1, "c": 3}
tally -= {"a": 1, "d": -2}
tally |= OrderedDict(c=5, e=1)
print(tally, alias is tally)
for f in [
    lambda: Counter(a=1) + Counter({"z": "a"}),
    lambda: +Counter({"z": "a"}),
    lambda: Counter(a=1.5) + Counter(a=-0.5),
    lambda: ~{},
]:
    show(f)

counted = ChainMap(Counter(a=1), {'b': 2})
print(counted | {'a': 2, 'c': 1}, counted)
counted |= {'a': 5}
print(counted)
