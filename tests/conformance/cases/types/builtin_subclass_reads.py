# Instances of classes deriving from the builtin containers that override __iter__ or
# __contains__, read by the builtins, the set operations and the constructors: which of them
# call the override (a loop, list(), sorted()) and which read the value as its type (a set's
# operations, bytes() of a buffer).
from collections import deque, OrderedDict, Counter, defaultdict
def mk(base, items):
    def it(self):
        print("  iter"); return iter(items)
    def ct(self, x):
        print("  contains"); return True
    return [type(base.__name__ + "_iter", (base,), {"__iter__": it}),
            type(base.__name__ + "_contains", (base,), {"__contains__": ct})]
def t(tag, f):
    try:
        v = f()
        print(tag, sorted(v) if isinstance(v, (set, frozenset)) else v)
    except Exception as e:
        print(tag, '!', type(e).__name__, e)
CASES = [(set, {1, 2}, [9, 8]), (frozenset, {1, 2}, [9, 8]), (list, [1, 2], [9, 8]),
         (tuple, (1, 2), (9, 8)), (dict, {1: 'a', 2: 'b'}, [9, 8]), (deque, [1, 2], [9, 8]),
         (OrderedDict, {1: 'a', 2: 'b'}, [9, 8]), (Counter, {1: 3, 2: 4}, [9, 8]),
         (bytearray, b'\x01\x02', [9, 8]), (bytes, b'\x01\x02', [9, 8])]
for base, val, items in CASES:
    for cls in mk(base, items):
        x = cls(val)
        print(cls.__name__)
        t(' set(x)', lambda: set(x))
        t(' frozenset(x)', lambda: frozenset(x))
        t(' {1}|x', lambda: {1} | x)
        t(' {1}&x', lambda: {1} & x)
        t(' {1}-x', lambda: {1} - x)
        t(' {1}^x', lambda: {1} ^ x)
        t(' x|{1}', lambda: x | {1})
        t(' union', lambda: {1}.union(x))
        t(' intersection', lambda: {1, 9}.intersection(x))
        t(' difference', lambda: {1, 9}.difference(x))
        t(' symdiff', lambda: {1, 9}.symmetric_difference(x))
        t(' issubset', lambda: {1}.issubset(x))
        t(' issuperset', lambda: {1, 2, 8, 9}.issuperset(x))
        t(' isdisjoint', lambda: {1}.isdisjoint(x))
        t(' update', lambda: (lambda s: (s.update(x), s)[1])({0}))
        t(' ==', lambda: {1, 2} == x)
        t(' len', lambda: len(x))
        t(' bool', lambda: bool(x))
        t(' 1 in', lambda: 1 in x)
        t(' list', lambda: list(x))
        t(' tuple', lambda: tuple(x))
        t(' dict.fromkeys', lambda: dict.fromkeys(x))
        t(' deque', lambda: list(deque(x)))
        t(' [].extend', lambda: (lambda s: (s.extend(x), s)[1])([0]))
        t(' []+=', lambda: (lambda s: (s.__iadd__(x), s)[1])([0]))
        t(' [0]+x', lambda: [0] + x)
        t(' sorted', lambda: sorted(x))
        t(' min', lambda: min(x))
        t(' sum', lambda: sum(x))
        t(' any', lambda: any(x))
        t(' enumerate', lambda: list(enumerate(x)))
        t(' zip', lambda: list(zip(x)))
        t(' map', lambda: list(map(str, x)))
        t(' reversed', lambda: list(reversed(x)))
        t(' *x', lambda: [*x])
        t(' for', lambda: [v for v in x])
        t(' bytes', lambda: bytes(x))
        t(' bytearray', lambda: bytearray(x))
        t(' str.join', lambda: ','.join(map(str, x)))
        t(' Counter', lambda: Counter(x))
        t(' OrderedDict.fromkeys', lambda: list(OrderedDict.fromkeys(x)))
        t(' dict(x)', lambda: dict(x))
        t(' list.index', lambda: [1, 2, 9].index(*list(x)[:1]))
