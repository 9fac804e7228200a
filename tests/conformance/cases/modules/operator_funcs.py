# The operator functions, the getters as key functions, and their argument errors.
import operator
from operator import itemgetter, attrgetter, methodcaller
print(operator.add(1, 2), operator.mul("ab", 2), operator.truediv(1, 4), operator.floordiv(7, 2), operator.mod(-7, 3), operator.pow(2, 10))
print(operator.lshift(1, 70), operator.and_(6, 3), operator.or_(6, 3), operator.xor(6, 3), operator.neg(5), operator.invert(5), operator.pos(-1))
xs = [1]
ys = operator.iadd(xs, [2])
print(xs, ys is xs, operator.iadd(1, 2), operator.concat([1], [2]))
print(operator.eq(1, 1.0), operator.lt(1, 2), operator.is_(None, None), operator.is_not(1, None), operator.not_(0), operator.truth([]))
print(operator.abs(-9223372036854775808), operator.abs(3+4j), operator.index(True), operator.getitem([1, 2], -1), operator.contains([1, 2], 2))
print(operator.countOf([1, 1.0, True, 2], 1), operator.indexOf([5, 6], 6))
d = {"a": 1}
operator.setitem(d, "b", 2); operator.delitem(d, "a"); print(d)
rows = [("b", 2, [1]), ("a", 3, [0]), ("c", 1, [2])]
print(sorted(rows, key=itemgetter(1)), sorted(rows, key=itemgetter(0, 1))[0], itemgetter(2, 0)(rows[0]))
class P:
    def __init__(self, name, inner=None):
        self.name = name
        self.inner = inner
ps = [P("x", P("z")), P("y", P("a"))]
print([p.name for p in sorted(ps, key=attrgetter("inner.name"))], attrgetter("name", "inner.name")(ps[0]))
print(methodcaller("split", ",", maxsplit=1)("a,b,c"), [methodcaller("upper")(s) for s in ["a", "b"]], methodcaller("append", 3)(xs), xs)
for f in [lambda: operator.add(1), lambda: operator.neg(1, 2), lambda: itemgetter(), lambda: attrgetter(), lambda: attrgetter("a", 1), lambda: methodcaller(), lambda: methodcaller(1), lambda: operator.indexOf([], 1), lambda: operator.index(2.0), lambda: operator.concat(1, 2), lambda: itemgetter(5)([1]), lambda: attrgetter("nope")(1)]:
    try:
        print(f())
    except (TypeError, ValueError, IndexError, AttributeError) as e:
        print(type(e).__name__, e)
