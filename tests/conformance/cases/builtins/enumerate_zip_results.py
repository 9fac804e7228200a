# Result tuples of enumerate and zip: kept ones stay as they were, whether the loop holds them
# whole, unpacks them or stores them away, while later steps go on.
pairs = list(enumerate('abc'))
print(pairs, list(zip('ab', [1, 2], (None, 2.5))))
kept = []
for t in enumerate([10, 20, 30], 5):
    kept.append(t)
    print(t, kept[0])
print(kept, kept[0] is kept[1])
last = None
for i, (a, b) in enumerate(zip('xyz', range(3))):
    if last is not None:
        print(last, (i, a, b))
    last = (i, a, b)
it = enumerate(['p', 'q', 'r'])
first = next(it)
second = next(it)
print(first, second, list(it), first)
z = zip([1, 2, 3], 'abc')
held = [next(z), next(z)]
del held[0]
print(held, next(z), held)
d = dict(zip('abc', range(3)))
print(d, sorted(enumerate(d)), [x for _, x in zip(range(2), iter('hello'))])
print(sum(i * v for i, v in enumerate([1.5, 2.5, 3.5])), max(zip([3, 1, 2], 'cab')))
nested = [list(pair) for pair in zip(*[[1, 2], [3, 4], [5, 6]])]
print(nested)
prices = {'a': 1, 'b': 2.5, 'c': None}
pairs = []
for pair in prices.items():
    pairs.append(pair)
total = [(k, v) for k, v in prices.items()]
seen = {}
for k, v in prices.items():
    seen[v] = k
print(pairs, total, seen, dict(prices.items()), list(iter(prices.items())))
try:
    for k, v in prices.items():
        prices[k + k] = v
except RuntimeError as error:
    print(error, len(prices))
