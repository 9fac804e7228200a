# iter, next, map, filter, zip, enumerate and reversed: lazy, one item at a time, sharing
# their arguments' iterators, with CPython's type names and messages.


def attempt(text, thunk):
    try:
        print(text, '->', thunk())
    except Exception as e:
        print(text, '->', type(e).__name__, e)


for text, thunk in [
    ("list(map(str, [1, 2]))", lambda: list(map(str, [1, 2]))),
    ("list(map(pow, [2, 3, 4], [1, 2]))", lambda: list(map(pow, [2, 3, 4], [1, 2]))),
    ("list(map(max, 'ab', 'ba', 'ca'))", lambda: list(map(max, 'ab', 'ba', 'ca'))),
    ("list(filter(None, [0, 1, '', 'a', [], [0]]))", lambda: list(filter(None, [0, 1, '', 'a', [], [0]]))),
    ("list(filter(lambda x: x % 2, range(7)))", lambda: list(filter(lambda x: x % 2, range(7)))),
    ("list(zip([1, 2, 3], 'ab'))", lambda: list(zip([1, 2, 3], 'ab'))),
    ("list(zip())", lambda: list(zip())),
    ("list(zip('a'))", lambda: list(zip('a'))),
    ("list(zip([1], [2], strict=True))", lambda: list(zip([1], [2], strict=True))),
    ("list(zip([1, 2], [1], strict=True))", lambda: list(zip([1, 2], [1], strict=True))),
    ("list(zip([1], [1, 2], strict=True))", lambda: list(zip([1], [1, 2], strict=True))),
    ("list(zip([1], [2], [3, 4], strict=True))", lambda: list(zip([1], [2], [3, 4], strict=True))),
    ("list(zip([1, 2], [1, 2], [1], strict=True))", lambda: list(zip([1, 2], [1, 2], [1], strict=True))),
    ("list(zip(strict=True))", lambda: list(zip(strict=True))),
    ("list(zip([1], [], strict=False))", lambda: list(zip([1], [], strict=False))),
    ("list(enumerate('ab'))", lambda: list(enumerate('ab'))),
    ("list(enumerate('ab', 5))", lambda: list(enumerate('ab', 5))),
    ("list(enumerate('ab', start=-1))", lambda: list(enumerate('ab', start=-1))),
    ("list(enumerate(iterable='ab', start=2))", lambda: list(enumerate(iterable='ab', start=2))),
    ("list(enumerate('ab', 2 ** 63 - 1))", lambda: list(enumerate('ab', 2 ** 63 - 1))),
    ("list(enumerate('ab', -2 ** 70))", lambda: list(enumerate('ab', -2 ** 70))),
    ("list(enumerate('ab', True))", lambda: list(enumerate('ab', True))),
    ("list(reversed([1, 2, 3]))", lambda: list(reversed([1, 2, 3]))),
    ("list(reversed((1, 2)))", lambda: list(reversed((1, 2)))),
    ("list(reversed('abc'))", lambda: list(reversed('abc'))),
    ("list(reversed(b'ab'))", lambda: list(reversed(b'ab'))),
    ("list(reversed(range(1, 10, 3)))", lambda: list(reversed(range(1, 10, 3)))),
    ("list(reversed(range(5, -5, -4)))", lambda: list(reversed(range(5, -5, -4)))),
    ("list(reversed({1: 'a', 2: 'b'}))", lambda: list(reversed({1: 'a', 2: 'b'}))),
    ("list(reversed({1: 'a', 2: 'b'}.values()))", lambda: list(reversed({1: 'a', 2: 'b'}.values()))),
    ("list(reversed({1: 'a', 2: 'b'}.items()))", lambda: list(reversed({1: 'a', 2: 'b'}.items()))),
    ("list(reversed(bytearray(b'xy')))", lambda: list(reversed(bytearray(b'xy')))),
    ("list(iter([1, 2]))", lambda: list(iter([1, 2]))),
    ("list(iter((1, 2)))", lambda: list(iter((1, 2)))),
    ("list(iter('hé'))", lambda: list(iter('hé'))),
    ("list(iter({3, 1}))", lambda: list(iter({3, 1}))),
    ("list(iter({'k': 1}.items()))", lambda: list(iter({'k': 1}.items()))),
    ("list(iter(range(3)))", lambda: list(iter(range(3)))),
    ("list(iter(b'ab'))", lambda: list(iter(b'ab'))),
    ("next(iter([7]))", lambda: next(iter([7]))),
    ("next(iter([]), 'fallback')", lambda: next(iter([]), 'fallback')),
    ("next(iter('x'), None)", lambda: next(iter('x'), None)),
    ("iter()", lambda: iter()),
    ("iter(1, 2, 3)", lambda: iter(1, 2, 3)),
    ("iter([], x=1)", lambda: iter([], x=1)),
    ("iter(5, 1)", lambda: iter(5, 1)),
    ("iter(5)", lambda: iter(5)),
    ("iter(None)", lambda: iter(None)),
    ("next()", lambda: next()),
    ("next(1, 2, 3)", lambda: next(1, 2, 3)),
    ("next(iter([]), x=1)", lambda: next(iter([]), x=1)),
    ("next(5)", lambda: next(5)),
    ("next([])", lambda: next([])),
    ("next('ab')", lambda: next('ab')),
    ("map()", lambda: map()),
    ("map(str)", lambda: map(str)),
    ("map(str, [], x=1)", lambda: map(str, [], x=1)),
    ("map(str, 5)", lambda: map(str, 5)),
    ("map(str, [], 5)", lambda: map(str, [], 5)),
    ("filter(None)", lambda: filter(None)),
    ("filter(None, [], [])", lambda: filter(None, [], [])),
    ("filter(None, [], x=1)", lambda: filter(None, [], x=1)),
    ("filter(None, 5)", lambda: filter(None, 5)),
    ("zip([], foo=1)", lambda: zip([], foo=1)),
    ("zip(5)", lambda: zip(5)),
    ("zip([], 5)", lambda: zip([], 5)),
    ("zip([], strict=1, x=2)", lambda: zip([], strict=1, x=2)),
    ("enumerate()", lambda: enumerate()),
    ("enumerate([], 1, 2)", lambda: enumerate([], 1, 2)),
    ("enumerate([], foo=1)", lambda: enumerate([], foo=1)),
    ("enumerate([], 1.5)", lambda: enumerate([], 1.5)),
    ("enumerate(5)", lambda: enumerate(5)),
    ("enumerate([], start='a')", lambda: enumerate([], start='a')),
    ("enumerate([], 1, start=2)", lambda: enumerate([], 1, start=2)),
    ("reversed()", lambda: reversed()),
    ("reversed(5)", lambda: reversed(5)),
    ("reversed([], x=1)", lambda: reversed([], x=1)),
    ("reversed({1})", lambda: reversed({1})),
    ("reversed(iter([]))", lambda: reversed(iter([]))),
    ("reversed([], [])", lambda: reversed([], [])),
    ("iter([]).__next__(1)", lambda: iter([]).__next__(1)),
    ("iter([]).send(1)", lambda: iter([]).send(1)),
    ("iter([]).__iter__(1)", lambda: iter([]).__iter__(1)),
]:
    attempt(text, thunk)

# Type names.
for it in [iter([]), iter(()), iter(''), iter('é'), iter(b''), iter(bytearray()), iter(range(0)),
           iter(set()), iter({}), iter({}.values()), iter({}.items()), reversed([]), reversed(()),
           reversed({}), reversed({}.values()), reversed({}.items()), map(str, []),
           filter(None, []), zip(), enumerate([]), iter(int, 1)]:
    print(type(it).__name__, iter(it) is it)

# Lazy for every argument: nothing is called before an item is asked for.
calls = []


def f(x):
    calls.append(x)
    return x * 2


m = map(f, [1, 2, 3])
print(calls, next(m), calls, list(m), calls)
fl = filter(f, [0, 1])
print(calls, list(fl), calls)

# Iterators are shared, never copied.
it = iter([1, 2, 3, 4])
g = filter(None, it)
print(next(g), next(it), next(g), next(it, 'end'), next(g, 'end'))
z = iter('abc')
pairs = zip(z, z)
print(list(pairs))
e = enumerate(iter([10, 20, 30]))
print(next(e), list(e), list(e))

# A list iterator reads the list live until it reports the end, and then stays finished.
xs = [1]
it = iter(xs)
xs.append(2)
print(next(it), next(it), next(it, 'end'))
xs.append(3)
print(next(it, 'still end'), list(it))
r = reversed(xs)
xs.pop()
print(list(r))
ys = [1, 2]
r = reversed(ys)
print(next(r))
ys.clear()
print(next(r, 'gone'))

# Changed sizes during a walk.
d = {1: 1}
try:
    for k in iter(d):
        d[k + 1] = 0
except RuntimeError as e:
    print(e)
d = {1: 1, 2: 2}
rd = reversed(d)
print(next(rd))
d[3] = 3
try:
    next(rd)
except RuntimeError as e:
    print(e)
s = {1}
si = iter(s)
s.add(2)
try:
    next(si)
except RuntimeError as e:
    print(e)

# iter(callable, sentinel): stops at the sentinel (compared with ==) and stays finished.
count = [0]


def tick():
    count[0] += 1
    return count[0]


ci = iter(tick, 3)
print(list(ci), next(ci, 'done'), count)
print(list(iter(lambda: 1.0, 1)))

# User iterators and iterables.


class Countdown:
    def __init__(self, n):
        self.n = n

    def __iter__(self):
        return self

    def __next__(self):
        if self.n == 0:
            raise StopIteration
        self.n -= 1
        return self.n


class Bag:
    def __init__(self, items):
        self.items = items

    def __iter__(self):
        return iter(self.items)


class Bad:
    def __iter__(self):
        return [1]


class Backwards:
    def __reversed__(self):
        return iter('zyx')


print(list(Countdown(3)), list(map(str, Countdown(2))), list(zip(Bag('ab'), Countdown(5))))
print(next(Countdown(4)), sorted(Bag([3, 1, 2])), list(enumerate(Bag('q'))), list(reversed(Backwards())))
cd = Countdown(3)
print(iter(cd) is cd, next(cd), list(cd), next(cd, 'over'))
for text, thunk in [
    ("iter(Bad())", lambda: iter(Bad())),
    ("list(Bad())", lambda: list(Bad())),
    ("next(Bag([]))", lambda: next(Bag([]))),
    ("iter(Backwards())", lambda: iter(Backwards())),
    ("reversed(Bag([]))", lambda: reversed(Bag([]))),
]:
    attempt(text, thunk)

# all and any stop at the deciding item.
it = iter([0, 1, 2, 3])
print(any(it), list(it))
it = iter([1, 0, 2])
print(all(it), list(it))
print(any(map(f, [0, 0, 5, 7])), calls[-2:])

# Consumers of every kind accept iterators.
print(dict(zip('ab', range(2))), set(map(abs, [-1, 1])), tuple(reversed((1, 2))), sum(map(len, ['a', 'bb'])))
print(max(map(abs, [-5, 3])), min(enumerate('cab'), key=lambda p: p[1]), sorted(zip([2, 1], 'xy')))
print(' '.join(map(str, range(3))), list(zip(*zip('ab', 'cd'))), [x for x in enumerate('hi')])
a, b = map(int, ['4', '5'])
print(a + b, *filter(None, [0, 9]), bytes(map(ord, 'hi')), bytearray(reversed(b'ab')))

# iter(callable, sentinel) compares with the sentinel on the left of ==, so its __eq__ decides.


class Always:
    def __eq__(self, other):
        return True


print(list(iter(tick, Always())), count)

# Reverse walks of the collections types.
from collections import OrderedDict, Counter, deque

od = OrderedDict(a=1, b=2)
print(list(reversed(od)), list(reversed(od.items())), list(reversed(Counter('aab'))), list(reversed(deque([1, 2, 3]))))
dq = deque([1, 2])
rd = reversed(dq)
dq.append(3)
try:
    next(rd)
except RuntimeError as e:
    print(e)
