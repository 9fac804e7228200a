# Values of the module classes against the host: their abstract classes, copies, and subclasses whose operations keep the class or call their own __missing__.

import collections, collections.abc as cabc, functools, itertools, operator, copy
from collections import deque, Counter, OrderedDict, defaultdict, ChainMap
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)

show('type(deque()).__name__, type(Counter()).__qualname__, type(functools.partial(int)).__module__', lambda: (type(deque()).__name__, type(Counter()).__qualname__, type(functools.partial(int)).__module__))
show('isinstance(deque(), cabc.MutableSequence), isinstance(Counter(), cabc.MutableMapping), isinstance(ChainMap(), cabc.Mapping)', lambda: (isinstance(deque(), cabc.MutableSequence), isinstance(Counter(), cabc.MutableMapping), isinstance(ChainMap(), cabc.Mapping)))
show('issubclass(deque, cabc.Sequence), issubclass(OrderedDict, cabc.Mapping), issubclass(ChainMap, cabc.MutableMapping)', lambda: (issubclass(deque, cabc.Sequence), issubclass(OrderedDict, cabc.Mapping), issubclass(ChainMap, cabc.MutableMapping)))
show('isinstance(itertools.count(), cabc.Iterator), issubclass(itertools.count, cabc.Iterator)', lambda: (isinstance(itertools.count(), cabc.Iterator), issubclass(itertools.count, cabc.Iterator)))
show('isinstance(functools.partial(int), cabc.Callable)', lambda: (isinstance(functools.partial(int), cabc.Callable)))
show('deque([1, 2, 3])[1:2]', lambda: (deque([1, 2, 3])[1:2]))
show("deque('ab') * -1", lambda: (deque('ab') * -1))
show('deque([3, 1, 2]).sort()', lambda: (deque([3, 1, 2]).sort()))
show('deque([1, 2]).reverse()', lambda: (deque([1, 2]).reverse()))
def case_1():
    d = deque([1, 2, 3])
    del d[0]
    return (d)
show('d = deque([1, 2, 3]); del d[0]; d', case_1)
def case_2():
    d = deque([1, 2, 3])
    d[1] = 9
    return (d)
show('d = deque([1, 2, 3]); d[1] = 9; d', case_2)
show('deque([1]) == [1]', lambda: (deque([1]) == [1]))
show('deque([1, 2], maxlen=1)', lambda: (deque([1, 2], maxlen=1)))
show("Counter('ab') == {'a': 1, 'b': 1}", lambda: (Counter('ab') == {'a': 1, 'b': 1}))
show('Counter(a=2) * 2', lambda: (Counter(a=2) * 2))
show("Counter('aab') < Counter('aabb')", lambda: (Counter('aab') < Counter('aabb')))
show("Counter({'a': 1}).keys()", lambda: (Counter({'a': 1}).keys()))
show('OrderedDict(a=1).keys()', lambda: (OrderedDict(a=1).keys()))
show('str(OrderedDict(a=1).items())', lambda: (str(OrderedDict(a=1).items())))
show('defaultdict(list).default_factory is list', lambda: (defaultdict(list).default_factory is list))
show('defaultdict(int) == {}', lambda: (defaultdict(int) == {}))
show("type(copy.copy(defaultdict(int, a=1))), copy.deepcopy(Counter('ab'))", lambda: (type(copy.copy(defaultdict(int, a=1))), copy.deepcopy(Counter('ab'))))
show('copy.copy(deque([1], maxlen=3))', lambda: (copy.copy(deque([1], maxlen=3))))
show('copy.deepcopy(OrderedDict(a=[1]))', lambda: (copy.deepcopy(OrderedDict(a=[1]))))
show("copy.copy(ChainMap({'a': 1}))", lambda: (copy.copy(ChainMap({'a': 1}))))
show('copy.copy(functools.partial(int, 2))()', lambda: (copy.copy(functools.partial(int, 2))()))
show('copy.copy(itertools.count(3))', lambda: (copy.copy(itertools.count(3))))
class D(defaultdict):
    def __missing__(self, k):
        return 'm'
show("D(int)['x']", lambda: (D(int)['x']))
class OD(OrderedDict):
    pass
show('OD(a=1), type(OD(a=1).copy()).__name__', lambda: (OD(a=1), type(OD(a=1).copy()).__name__))
class CC(Counter):
    pass
show("CC('ab') + CC('b'), type(CC('ab') + CC('b')).__name__", lambda: (CC('ab') + CC('b'), type(CC('ab') + CC('b')).__name__))
class DQ(deque):
    pass
show('DQ([1]) + DQ([2]), type(DQ([1]).copy()).__name__', lambda: (DQ([1]) + DQ([2]), type(DQ([1]).copy()).__name__))
show('isinstance(DQ(), collections.deque), issubclass(DQ, collections.deque)', lambda: (isinstance(DQ(), collections.deque), issubclass(DQ, collections.deque)))
show('functools.partial(operator.add, 1)(2), functools.partial.__name__', lambda: (functools.partial(operator.add, 1)(2), functools.partial.__name__))
show('repr(operator.itemgetter(1)), type(operator.itemgetter(1)) is operator.itemgetter', lambda: (repr(operator.itemgetter(1)), type(operator.itemgetter(1)) is operator.itemgetter))
show("[type(x).__name__ for x in (itertools.count(), itertools.cycle('a'), itertools.repeat(1, 2), itertools.chain())]", lambda: ([type(x).__name__ for x in (itertools.count(), itertools.cycle('a'), itertools.repeat(1, 2), itertools.chain())]))
show('next(itertools.repeat(1, 2)), list(itertools.repeat(None, 0)), repr(itertools.repeat(1, 0))', lambda: (next(itertools.repeat(1, 2)), list(itertools.repeat(None, 0)), repr(itertools.repeat(1, 0))))
def case_3():
    r = itertools.repeat('a', 2)
    next(r)
    return (repr(r))
show("r = itertools.repeat('a', 2); next(r); repr(r)", case_3)
show("list(zip(itertools.count(), 'ab'))", lambda: (list(zip(itertools.count(), 'ab'))))
show("sorted(Counter('hello').items())", lambda: (sorted(Counter('hello').items())))
show("Counter('hello').most_common(1)[0]", lambda: (Counter('hello').most_common(1)[0]))
show('collections.abc.Set', lambda: (collections.abc.Set))
show('isinstance({}.keys(), cabc.Set)', lambda: (isinstance({}.keys(), cabc.Set)))
show('DQ([1], maxlen=3) * 2, type(2 * DQ([1])).__name__, DQ([1]) + deque([2])', lambda: (DQ([1], maxlen=3) * 2, type(2 * DQ([1])).__name__, DQ([1]) + deque([2])))
def case_4():
    x = DQ([1])
    x += [2]
    return ((x, type(x).__name__))
show('x = DQ([1]); x += [2]; (x, type(x).__name__)', case_4)
class CM(Counter):
    def __missing__(self, k):
        return 'miss'
show("CM('a')['z'], CM('a')['a']", lambda: (CM('a')['z'], CM('a')['a']))
class DM(defaultdict):
    pass
show("DM(list)['q'], DM(int, a=1)['a']", lambda: (DM(list)['q'], DM(int, a=1)['a']))
show('issubclass(itertools.count, cabc.Iterator), issubclass(itertools.product, cabc.Iterable), issubclass(functools.partial, cabc.Callable)', lambda: (issubclass(itertools.count, cabc.Iterator), issubclass(itertools.product, cabc.Iterable), issubclass(functools.partial, cabc.Callable)))
show('issubclass(operator.itemgetter, cabc.Callable), issubclass(itertools.count, cabc.Sized), issubclass(functools.partial, cabc.Iterable)', lambda: (issubclass(operator.itemgetter, cabc.Callable), issubclass(itertools.count, cabc.Sized), issubclass(functools.partial, cabc.Iterable)))
show('isinstance(operator.itemgetter(1), cabc.Callable), isinstance(itertools.product(), cabc.Iterator)', lambda: (isinstance(operator.itemgetter(1), cabc.Callable), isinstance(itertools.product(), cabc.Iterator)))
show('issubclass(itertools.count, cabc.Hashable)', lambda: (issubclass(itertools.count, cabc.Hashable)))
