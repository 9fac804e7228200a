# operator, heapq and copy against the host, with normal, keyword, edge and error arguments.

import operator, heapq, copy
from operator import itemgetter, attrgetter, methodcaller
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)

show('itemgetter(1)([1, 2])', lambda: (itemgetter(1)([1, 2])))
show("itemgetter(1, 0)('ab')", lambda: (itemgetter(1, 0)('ab')))
show('itemgetter()', lambda: (itemgetter()))
show('itemgetter(5)([1])', lambda: (itemgetter(5)([1])))
show("repr(itemgetter(1, 'a'))", lambda: (repr(itemgetter(1, 'a'))))
show("repr(attrgetter('a.b'))", lambda: (repr(attrgetter('a.b'))))
show("repr(methodcaller('f', 1, k=2))", lambda: (repr(methodcaller('f', 1, k=2))))
show("attrgetter('real', 'imag')(3+4j)", lambda: (attrgetter('real', 'imag')(3+4j)))
show('attrgetter(1)', lambda: (attrgetter(1)))
show("attrgetter('nope')(1)", lambda: (attrgetter('nope')(1)))
show("methodcaller('upper')('a')", lambda: (methodcaller('upper')('a')))
show('methodcaller()', lambda: (methodcaller()))
show('methodcaller(1)', lambda: (methodcaller(1)))
show("methodcaller('split', ',', maxsplit=1)('a,b,c')", lambda: (methodcaller('split', ',', maxsplit=1)('a,b,c')))
show('operator.add(1, 2)', lambda: (operator.add(1, 2)))
show('operator.add(1)', lambda: (operator.add(1)))
show('operator.truediv(1, 0)', lambda: (operator.truediv(1, 0)))
show('operator.floordiv(7, 2)', lambda: (operator.floordiv(7, 2)))
show('operator.neg(3)', lambda: (operator.neg(3)))
show('operator.not_(0)', lambda: (operator.not_(0)))
show('operator.truth([])', lambda: (operator.truth([])))
show('operator.is_(None, None)', lambda: (operator.is_(None, None)))
show('operator.is_not(1, None)', lambda: (operator.is_not(1, None)))
show('operator.contains([1], 1)', lambda: (operator.contains([1], 1)))
show('operator.countOf([1, 1, 2], 1)', lambda: (operator.countOf([1, 1, 2], 1)))
show('operator.indexOf([1, 2], 2)', lambda: (operator.indexOf([1, 2], 2)))
show('operator.indexOf([1, 2], 3)', lambda: (operator.indexOf([1, 2], 3)))
show("operator.getitem({'a': 1}, 'a')", lambda: (operator.getitem({'a': 1}, 'a')))
def case_1():
    l = [1, 2]
    operator.setitem(l, 0, 9)
    return (l)
show('l = [1, 2]; operator.setitem(l, 0, 9); l', case_1)
def case_2():
    l = [1, 2]
    operator.delitem(l, 0)
    return (l)
show('l = [1, 2]; operator.delitem(l, 0); l', case_2)
show('operator.concat([1], [2])', lambda: (operator.concat([1], [2])))
show('operator.concat(1, 2)', lambda: (operator.concat(1, 2)))
show('operator.index(5)', lambda: (operator.index(5)))
show('operator.index(5.0)', lambda: (operator.index(5.0)))
show('operator.length_hint([1, 2])', lambda: (operator.length_hint([1, 2])))
show('operator.length_hint(5, 7)', lambda: (operator.length_hint(5, 7)))
show('operator.iadd([1], [2])', lambda: (operator.iadd([1], [2])))
show('operator.matmul(1, 2)', lambda: (operator.matmul(1, 2)))
show('operator.pow(2, 10)', lambda: (operator.pow(2, 10)))
show('operator.mod(7, -3)', lambda: (operator.mod(7, -3)))
show('operator.lshift(1, 3)', lambda: (operator.lshift(1, 3)))
show('operator.and_(6, 3)', lambda: (operator.and_(6, 3)))
show('operator.xor(6, 3)', lambda: (operator.xor(6, 3)))
show('operator.inv(5)', lambda: (operator.inv(5)))
show('operator.lt(1, 2)', lambda: (operator.lt(1, 2)))
show('operator.eq(1, 1.0)', lambda: (operator.eq(1, 1.0)))
show('operator.abs(-2)', lambda: (operator.abs(-2)))
show('operator.__add__(1, 2)', lambda: (operator.__add__(1, 2)))
show('heapq.nsmallest(2, [5, 1, 4, 2])', lambda: (heapq.nsmallest(2, [5, 1, 4, 2])))
show('heapq.nlargest(2, [5, 1, 4, 2], key=lambda x: -x)', lambda: (heapq.nlargest(2, [5, 1, 4, 2], key=lambda x: -x)))
show('heapq.nsmallest(-1, [1])', lambda: (heapq.nsmallest(-1, [1])))
show('heapq.nlargest(0, [1])', lambda: (heapq.nlargest(0, [1])))
def case_3():
    h = [5, 3, 1]
    heapq.heapify(h)
    return (h)
show('h = [5, 3, 1]; heapq.heapify(h); h', case_3)
def case_4():
    h = []
    heapq.heappush(h, 3)
    heapq.heappush(h, 1)
    return ([heapq.heappop(h), h])
show('h = []; heapq.heappush(h, 3); heapq.heappush(h, 1); [heapq.heappop(h), h]', case_4)
show('heapq.heappop([])', lambda: (heapq.heappop([])))
def case_5():
    h = [1, 5]
    return ([heapq.heapreplace(h, 3), h])
show('h = [1, 5]; [heapq.heapreplace(h, 3), h]', case_5)
def case_6():
    h = [1, 5]
    return ([heapq.heappushpop(h, 0), h])
show('h = [1, 5]; [heapq.heappushpop(h, 0), h]', case_6)
show('heapq.heapreplace([], 1)', lambda: (heapq.heapreplace([], 1)))
show('list(heapq.merge([1, 3], [2, 4]))', lambda: (list(heapq.merge([1, 3], [2, 4]))))
show('list(heapq.merge([3, 1], [4, 2], reverse=True))', lambda: (list(heapq.merge([3, 1], [4, 2], reverse=True))))
show("list(heapq.merge(['a', 'bb'], ['c'], key=len))", lambda: (list(heapq.merge(['a', 'bb'], ['c'], key=len))))
show('heapq.heapify(5)', lambda: (heapq.heapify(5)))
show('heapq.heappush([], 1, 2)', lambda: (heapq.heappush([], 1, 2)))
show("heapq.heapify([1, 'a'])", lambda: (heapq.heapify([1, 'a'])))
show('heapq.nsmallest(2, [3, 1, 2], key=None)', lambda: (heapq.nsmallest(2, [3, 1, 2], key=None)))
show('copy.copy([1, [2]])', lambda: (copy.copy([1, [2]])))
def case_7():
    a = [1, [2]]
    b = copy.deepcopy(a)
    return (b[1] is a[1])
show('a = [1, [2]]; b = copy.deepcopy(a); b[1] is a[1]', case_7)
def case_8():
    a = [1]
    a.append(a)
    b = copy.deepcopy(a)
    return (b[1] is b)
show('a = [1]; a.append(a); b = copy.deepcopy(a); b[1] is b', case_8)
show('copy.copy(5)', lambda: (copy.copy(5)))
show("copy.deepcopy({'a': (1, [2])})", lambda: (copy.deepcopy({'a': (1, [2])})))
class W:
    def __init__(self): self.x = [1]
    def __copy__(self): return 'copied'
    def __deepcopy__(self, memo): return 'deep'
show('copy.copy(W())', lambda: (copy.copy(W())))
show('copy.deepcopy(W())', lambda: (copy.deepcopy(W())))


# length_hint: len, else the class's __length_hint__, else the default; the dunder aliases.
class H:
    def __length_hint__(self):
        return 4


class B:
    def __length_hint__(self):
        return -1


class N:
    def __length_hint__(self):
        return NotImplemented


print(operator.length_hint(H()), operator.length_hint(N(), 9), operator.length_hint(5))
for args in [(), (1, 2, 3), (5, "a"), (B(),)]:
    show(f"length_hint{args!r}"[:20], lambda: operator.length_hint(*args))
show("length_hint(kw)", lambda: operator.length_hint([1], default=2))
print(operator.__add__ is operator.add, operator.__add__.__name__, operator.__not__(1),
      operator.__and__(6, 3), operator.__getitem__("ab", 1), hasattr(operator, "__truth__"))
