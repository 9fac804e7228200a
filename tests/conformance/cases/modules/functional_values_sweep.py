# Values of the lazy itertools, singledispatch registries, partial objects, heapq, operator (call included) and copies of library containers, against the host.

import itertools, functools, operator, heapq, copy, collections


@functools.singledispatch
def describe(x):
    return 'object'


@describe.register(int)
def _(x):
    return 'int'


@describe.register
def _(x: list):
    return 'list'


p = functools.partial(pow, 2, exp=3)


def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


show('itertools.chain', lambda: (itertools.chain))
show('itertools.permutations', lambda: (itertools.permutations))
show('itertools.chain.__name__', lambda: (itertools.chain.__name__))
show('itertools.islice.__module__', lambda: (itertools.islice.__module__))
show('type(itertools.islice([], 0))', lambda: (type(itertools.islice([], 0))))
show('type(itertools.accumulate([]))', lambda: (type(itertools.accumulate([]))))
show('type(itertools.groupby([]))', lambda: (type(itertools.groupby([]))))
show('type(itertools.tee([])[0])', lambda: (type(itertools.tee([])[0])))
show('type(itertools.count())', lambda: (type(itertools.count())))
show('type(itertools.repeat(1))', lambda: (type(itertools.repeat(1))))
show('type(itertools.zip_longest())', lambda: (type(itertools.zip_longest())))
show('itertools.permutations.__name__', lambda: (itertools.permutations.__name__))
show('isinstance(itertools.product(), itertools.product)', lambda: (isinstance(itertools.product(), itertools.product)))
show("describe(1), describe([]), describe('s'), describe(True)", lambda: (describe(1), describe([]), describe('s'), describe(True)))
show('sorted(t.__name__ for t in describe.registry)', lambda: (sorted(t.__name__ for t in describe.registry)))
show('describe.dispatch(bool).__name__', lambda: (describe.dispatch(bool).__name__))
show("describe.register(float, lambda x: 'float')(1.0)", lambda: (describe.register(float, lambda x: 'float')(1.0)))
show('describe(2.5)', lambda: (describe(2.5)))
show('p()', lambda: (p()))
show('p.func, p.args, p.keywords', lambda: (p.func, p.args, p.keywords))
show('repr(p)', lambda: (repr(p)))
show('functools.partial(p, exp=4)()', lambda: (functools.partial(p, exp=4)()))
show('functools.partial(p, 1)', lambda: (functools.partial(p, 1)))
show('callable(p)', lambda: (callable(p)))
show("functools.partial(len)('abc')", lambda: (functools.partial(len)('abc')))
show("functools.reduce(lambda a, b: a + b, 'abc', '')", lambda: (functools.reduce(lambda a, b: a + b, 'abc', '')))
show('list(heapq.merge())', lambda: (list(heapq.merge())))
show('list(heapq.merge([1, 2]))', lambda: (list(heapq.merge([1, 2]))))
show('heapq.nsmallest(0, [1, 2])', lambda: (heapq.nsmallest(0, [1, 2])))
show('heapq.nsmallest(5, [3, 1])', lambda: (heapq.nsmallest(5, [3, 1])))
show('heapq.nlargest(2, [1, 3, 2], key=None)', lambda: (heapq.nlargest(2, [1, 3, 2], key=None)))
show('heapq.nlargest(1, [], default=0)', lambda: (heapq.nlargest(1, [], default=0)))
show("list(itertools.accumulate('abc'))", lambda: (list(itertools.accumulate('abc'))))
show("list(itertools.chain('ab', [1]))", lambda: (list(itertools.chain('ab', [1]))))
show("list(itertools.compress('abcd', [1, 0, 1]))", lambda: (list(itertools.compress('abcd', [1, 0, 1]))))
show("list(itertools.zip_longest('ab', 'c', fillvalue='-'))", lambda: (list(itertools.zip_longest('ab', 'c', fillvalue='-'))))
show("[list(g) for k, g in itertools.groupby('aabbbc')]", lambda: ([list(g) for k, g in itertools.groupby('aabbbc')]))
show('[k for k, g in itertools.groupby([1, 1, 2, 3, 3])]', lambda: ([k for k, g in itertools.groupby([1, 1, 2, 3, 3])]))
show("list(itertools.islice('abcdefg', 2, None, 2))", lambda: (list(itertools.islice('abcdefg', 2, None, 2))))
show('list(itertools.starmap(operator.add, [(1, 2), (3, 4)]))', lambda: (list(itertools.starmap(operator.add, [(1, 2), (3, 4)]))))
show('list(itertools.takewhile(lambda x: x < 3, [1, 2, 3, 1]))', lambda: (list(itertools.takewhile(lambda x: x < 3, [1, 2, 3, 1]))))
show('list(itertools.filterfalse(lambda x: x % 2, range(6)))', lambda: (list(itertools.filterfalse(lambda x: x % 2, range(6)))))
show("list(itertools.pairwise('abc'))", lambda: (list(itertools.pairwise('abc'))))
show("list(map(list, itertools.tee('ab', 3)))", lambda: (list(map(list, itertools.tee('ab', 3)))))
show("list(zip(itertools.count(1), 'ab'))", lambda: (list(zip(itertools.count(1), 'ab'))))
show("list(itertools.repeat('x', 3))", lambda: (list(itertools.repeat('x', 3))))
show('operator.neg(5), operator.pos(-1), operator.inv(5), operator.not_(1)', lambda: (operator.neg(5), operator.pos(-1), operator.inv(5), operator.not_(1)))
show('operator.lshift(1, 3), operator.rshift(8, 1), operator.mod(7, 3), operator.pow(2, 5)', lambda: (operator.lshift(1, 3), operator.rshift(8, 1), operator.mod(7, 3), operator.pow(2, 5)))
show('operator.matmul(1, 2)', lambda: (operator.matmul(1, 2)))
show('operator.iadd([1], [2])', lambda: (operator.iadd([1], [2])))
show('operator.ixor(5, 3)', lambda: (operator.ixor(5, 3)))
show("operator.getitem('abc', slice(1, None))", lambda: (operator.getitem('abc', slice(1, None))))
show('operator.delitem([1, 2], 0)', lambda: (operator.delitem([1, 2], 0)))
show("operator.eq(1, 1.0), operator.ne(1, 2), operator.lt('a', 'b'), operator.ge(2, 3)", lambda: (operator.eq(1, 1.0), operator.ne(1, 2), operator.lt('a', 'b'), operator.ge(2, 3)))
show('operator.abs(-3)', lambda: (operator.abs(-3)))
show('operator.index(True)', lambda: (operator.index(True)))
show("operator.itemgetter('a')({'a': 1})", lambda: (operator.itemgetter('a')({'a': 1})))
show("operator.attrgetter('real')(3)", lambda: (operator.attrgetter('real')(3)))
show("operator.methodcaller('split', ',')('a,b')", lambda: (operator.methodcaller('split', ',')('a,b')))
show("operator.call(len, 'ab')", lambda: (operator.call(len, 'ab')))
show('copy.copy(collections.Counter(a=1))', lambda: (copy.copy(collections.Counter(a=1))))
show('copy.deepcopy(collections.OrderedDict(a=[1]))', lambda: (copy.deepcopy(collections.OrderedDict(a=[1]))))
show('copy.copy(collections.deque([1], 3))', lambda: (copy.copy(collections.deque([1], 3))))
show('copy.deepcopy(collections.defaultdict(list, a=[1]))', lambda: (copy.deepcopy(collections.defaultdict(list, a=[1]))))
show('copy.copy(collections.ChainMap({1: 2}))', lambda: (copy.copy(collections.ChainMap({1: 2}))))
show('copy.copy(range(3))', lambda: (copy.copy(range(3))))
show('copy.copy(p)', lambda: (copy.copy(p)))
show('copy.deepcopy({1: [2, {3}]})', lambda: (copy.deepcopy({1: [2, {3}]})))
show('copy.copy(itertools.count(5))', lambda: (copy.copy(itertools.count(5))))
show('operator.call()', lambda: (operator.call()))
show('operator.call(dict, a=1)', lambda: (operator.call(dict, a=1)))
show('operator.__call__(len, [1])', lambda: (operator.__call__(len, [1])))
