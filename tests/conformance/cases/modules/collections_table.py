# collections against the host: deque, Counter, OrderedDict, defaultdict, ChainMap and namedtuple with normal, keyword, edge and error arguments.

import collections
from collections import deque, Counter, OrderedDict, defaultdict, ChainMap, namedtuple
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)

show('deque([1,2,3], maxlen=2)', lambda: deque([1,2,3], maxlen=2))
show('deque([1,2,3], 2)', lambda: deque([1,2,3], 2))
show('deque(maxlen=-1)', lambda: deque(maxlen=-1))
show("deque([1], maxlen='a')", lambda: deque([1], maxlen='a'))
show('deque(1)', lambda: deque(1))
show('deque([1,2,3]).rotate(1)', lambda: deque([1,2,3]).rotate(1))
show('deque([1,2,3]).index(2)', lambda: deque([1,2,3]).index(2))
show('deque([1,2,3]).index(5)', lambda: deque([1,2,3]).index(5))
show('deque([1,2,3]).index(2, 0, 1)', lambda: deque([1,2,3]).index(2, 0, 1))
show('deque([1,2,3]).count(2)', lambda: deque([1,2,3]).count(2))
show('deque().pop()', lambda: deque().pop())
show('deque().popleft()', lambda: deque().popleft())
show('deque([1,2]).remove(3)', lambda: deque([1,2]).remove(3))
show('deque([1,2])[5]', lambda: deque([1,2])[5])
show('deque([1,2])[-1]', lambda: deque([1,2])[-1])
show('deque([1,2]) + deque([3])', lambda: deque([1,2]) + deque([3]))
show('deque([1,2]) * 2', lambda: deque([1,2]) * 2)
show('deque([1,2]) == deque([1,2])', lambda: deque([1,2]) == deque([1,2]))
show('deque([1,2]) < deque([1,3])', lambda: deque([1,2]) < deque([1,3]))
show('deque([1,2]) + [3]', lambda: deque([1,2]) + [3])
show('deque([1,2,3]).insert(1, 9)', lambda: deque([1,2,3]).insert(1, 9))
def case_1():
    d = deque([1,2], maxlen=2)
    return d.insert(0, 5)
show('d = deque([1,2], maxlen=2); d.insert(0, 5)', case_1)
show('deque([1, 2]).copy()', lambda: deque([1, 2]).copy())
show('repr(deque([deque()]))', lambda: repr(deque([deque()])))
show("deque('abc', maxlen=0)", lambda: deque('abc', maxlen=0))
show('hash(deque())', lambda: hash(deque()))
show('deque(maxlen=2).maxlen', lambda: deque(maxlen=2).maxlen)
show("Counter('abracadabra').most_common(2)", lambda: Counter('abracadabra').most_common(2))
show("Counter('abracadabra').most_common()", lambda: Counter('abracadabra').most_common())
show("Counter('abc').most_common(-1)", lambda: Counter('abc').most_common(-1))
show('Counter(a=3, b=1) - Counter(a=1, b=2)', lambda: Counter(a=3, b=1) - Counter(a=1, b=2))
show('Counter(a=3, b=1) + Counter(a=1, b=-2)', lambda: Counter(a=3, b=1) + Counter(a=1, b=-2))
show('Counter(a=3, b=1) & Counter(a=1, b=2)', lambda: Counter(a=3, b=1) & Counter(a=1, b=2))
show('Counter(a=3, b=1) | Counter(a=1, b=2)', lambda: Counter(a=3, b=1) | Counter(a=1, b=2))
show('-Counter(a=1, b=-2)', lambda: -Counter(a=1, b=-2))
show('+Counter(a=1, b=-2)', lambda: +Counter(a=1, b=-2))
show("sorted(Counter('aab').elements())", lambda: sorted(Counter('aab').elements()))
show("Counter('aab').total()", lambda: Counter('aab').total())
show("Counter('aab')['z']", lambda: Counter('aab')['z'])
show("Counter({'a': 1}) == Counter({'a': 1, 'b': 0})", lambda: Counter({'a': 1}) == Counter({'a': 1, 'b': 0}))
show('Counter(a=1) <= Counter(a=2)', lambda: Counter(a=1) <= Counter(a=2))
show("Counter('ab', 'c')", lambda: Counter('ab', 'c'))
show("Counter().update('aa') or 1", lambda: Counter().update('aa') or 1)
def case_2():
    c = Counter('aab')
    c.subtract('a')
    return c
show("c = Counter('aab'); c.subtract('a'); c", case_2)
def case_3():
    c = Counter('aab')
    c.subtract(a=5)
    return c
show("c = Counter('aab'); c.subtract(a=5); c", case_3)
show("Counter.fromkeys('ab')", lambda: Counter.fromkeys('ab'))
show('Counter(5)', lambda: Counter(5))
show('OrderedDict(a=1, b=2).popitem(last=False)', lambda: OrderedDict(a=1, b=2).popitem(last=False))
def case_4():
    o = OrderedDict(a=1, b=2)
    o.move_to_end('a')
    return o
show("o = OrderedDict(a=1, b=2); o.move_to_end('a'); o", case_4)
def case_5():
    o = OrderedDict(a=1, b=2)
    o.move_to_end('b', last=False)
    return list(o)
show("o = OrderedDict(a=1, b=2); o.move_to_end('b', last=False); list(o)", case_5)
show("OrderedDict(a=1).move_to_end('z')", lambda: OrderedDict(a=1).move_to_end('z'))
show('OrderedDict(a=1, b=2) == OrderedDict(b=2, a=1)', lambda: OrderedDict(a=1, b=2) == OrderedDict(b=2, a=1))
show('OrderedDict(a=1, b=2) == dict(b=2, a=1)', lambda: OrderedDict(a=1, b=2) == dict(b=2, a=1))
show('OrderedDict().popitem()', lambda: OrderedDict().popitem())
show('list(reversed(OrderedDict(a=1, b=2)))', lambda: list(reversed(OrderedDict(a=1, b=2))))
show("OrderedDict(a=1) | {'b': 2}", lambda: OrderedDict(a=1) | {'b': 2})
show("OrderedDict.fromkeys('ab', 0)", lambda: OrderedDict.fromkeys('ab', 0))
show("defaultdict(list)['x']", lambda: defaultdict(list)['x'])
show("defaultdict(None)['x']", lambda: defaultdict(None)['x'])
show('defaultdict(1)', lambda: defaultdict(1))
show('defaultdict()', lambda: defaultdict())
show('defaultdict(int, a=1)', lambda: defaultdict(int, a=1))
show("repr(defaultdict(list, {'a': [1]}))", lambda: repr(defaultdict(list, {'a': [1]})))
show('defaultdict(int).default_factory', lambda: defaultdict(int).default_factory)
def case_6():
    dd = defaultdict(int)
    dd.get('x')
    return dd
show("dd = defaultdict(int); dd.get('x'); dd", case_6)
show("defaultdict(int, {'a': 1}) | {'b': 2}", lambda: defaultdict(int, {'a': 1}) | {'b': 2})
show("ChainMap({'a': 1}, {'a': 2, 'b': 3})['b']", lambda: ChainMap({'a': 1}, {'a': 2, 'b': 3})['b'])
show("ChainMap({'a': 1}, {'a': 2, 'b': 3}).maps", lambda: ChainMap({'a': 1}, {'a': 2, 'b': 3}).maps)
show("ChainMap({'a': 1}).new_child({'z': 0})", lambda: ChainMap({'a': 1}).new_child({'z': 0}))
show("ChainMap({'a': 1}, {'b': 2}).parents", lambda: ChainMap({'a': 1}, {'b': 2}).parents)
def case_7():
    cm = ChainMap({}, {'a': 1})
    cm['a'] = 5
    return cm.maps
show("cm = ChainMap({}, {'a': 1}); cm['a'] = 5; cm.maps", case_7)
show("ChainMap({}, {'a': 1}).pop('a')", lambda: ChainMap({}, {'a': 1}).pop('a'))
def case_8():
    cm = ChainMap({}, {'a': 1})
    del cm['a']
    return cm
show("cm = ChainMap({}, {'a': 1}); del cm['a']; cm", case_8)
show("list(ChainMap({'a': 1}, {'b': 2, 'a': 3}))", lambda: list(ChainMap({'a': 1}, {'b': 2, 'a': 3})))
show("len(ChainMap({'a': 1}, {'b': 2, 'a': 3}))", lambda: len(ChainMap({'a': 1}, {'b': 2, 'a': 3})))
show("ChainMap({'a': 1})['zz']", lambda: ChainMap({'a': 1})['zz'])
show('ChainMap() == ChainMap({})', lambda: ChainMap() == ChainMap({}))
show("ChainMap({'a': 1}) | {'b': 2}", lambda: ChainMap({'a': 1}) | {'b': 2})
show("dict(ChainMap({'a': 1}, {'b': 2}).items())", lambda: dict(ChainMap({'a': 1}, {'b': 2}).items()))
def case_9():
    P = namedtuple('P', 'x y', defaults=[0])
    return P(1)
show("P = namedtuple('P', 'x y', defaults=[0]); P(1)", case_9)
def case_10():
    P = namedtuple('P', ['x', 'y'])
    return P(1, 2)._asdict()
show("P = namedtuple('P', ['x', 'y']); P(1, 2)._asdict()", case_10)
def case_11():
    P = namedtuple('P', 'x y')
    return P(1, 2)._replace(x=5)
show("P = namedtuple('P', 'x y'); P(1, 2)._replace(x=5)", case_11)
def case_12():
    P = namedtuple('P', 'x y')
    return P._make([1, 2])
show("P = namedtuple('P', 'x y'); P._make([1, 2])", case_12)
def case_13():
    P = namedtuple('P', 'x y')
    return P(1, 2)._replace(z=5)
show("P = namedtuple('P', 'x y'); P(1, 2)._replace(z=5)", case_13)
show("namedtuple('P', 'x x')", lambda: namedtuple('P', 'x x'))
show("namedtuple('P', 'def x')", lambda: namedtuple('P', 'def x'))
show("namedtuple('P', 'x def', rename=True)._fields", lambda: namedtuple('P', 'x def', rename=True)._fields)
show("namedtuple('P', 'x _y')", lambda: namedtuple('P', 'x _y'))
show("namedtuple('P', 'x y')(1)", lambda: namedtuple('P', 'x y')(1))
show("namedtuple('P', 'x y')(1, 2, 3)", lambda: namedtuple('P', 'x y')(1, 2, 3))
show("namedtuple('P', 'x y')(1, 2) == (1, 2)", lambda: namedtuple('P', 'x y')(1, 2) == (1, 2))
show("namedtuple('P', 'x y', defaults=[1])._field_defaults", lambda: namedtuple('P', 'x y', defaults=[1])._field_defaults)
show("namedtuple('1P', 'x')", lambda: namedtuple('1P', 'x'))
