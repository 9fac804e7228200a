# Extending a container from an iterable stores each item as it comes: the items before a
# failing one stay, and a container extended by itself reads its items as they were.
import array
import collections


def upto(n, fail=ValueError):
    yield from range(n)
    raise fail("stopped")


def pairs(n):
    for i in range(n):
        yield (i, -i)
    yield (n,)


def attempt(label, fn, target):
    try:
        fn()
    except Exception as e:
        print(label, type(e).__name__, e, target)
    else:
        print(label, "ok", target)


xs = [9]
attempt("list.extend", lambda: xs.extend(upto(3)), xs)
attempt("list.extend self", lambda: xs.extend(xs), xs)
attempt("list.extend str", lambda: xs.extend("ab"), xs)
attempt("list.extend int", lambda: xs.extend(5), xs)


def add_in_place(target, items):
    target += items


attempt("list +=", lambda: add_in_place(xs, upto(2, KeyError)), xs)
attempt("list += dict", lambda: add_in_place(xs, {"k": 1}), xs)
attempt("list += int", lambda: add_in_place(xs, 5), xs)

d = collections.deque()
attempt("deque.extend", lambda: d.extend(upto(3)), d)
attempt("deque.extendleft", lambda: d.extendleft(upto(2, KeyError)), d)
attempt("deque.extend self", lambda: d.extend(d), d)
attempt("deque.extendleft self", lambda: d.extendleft(d), d)
b = collections.deque(maxlen=3)
attempt("bounded deque.extend", lambda: b.extend(upto(5)), b)
m = collections.deque([1, 2])
attempt("deque.extend iter of self", lambda: m.extend(iter(m)), m)
attempt("deque()", lambda: collections.deque(upto(2)), None)

a = array.array("b")
attempt("array.extend", lambda: a.extend(upto(3)), a)
attempt("array.extend out of range", lambda: a.extend([5, 6, 300, 7]), a)
attempt("array.extend wrong type", lambda: a.extend([8, "x"]), a)
attempt("array.extend self", lambda: a.extend(a), a)
attempt("array()", lambda: array.array("h", upto(2)), None)
attempt("array of a range", lambda: print(array.array("q", range(-3, 3))), None)

x = {}
attempt("dict.update", lambda: x.update(pairs(2)), x)
attempt("dict.update non-pair", lambda: x.update([(7, 7), 8]), x)
attempt("dict.update strings", lambda: x.update(["ab", "cd", "e"]), x)
attempt("dict.update generator fails", lambda: x.update(zip("xy", upto(5))), x)
attempt("dict()", lambda: print(dict(pairs(2))), None)
attempt("dict() of str pairs", lambda: print(dict(["ab", b"cd", [1, 2]])), None)
o = collections.OrderedDict()
attempt("OrderedDict.update", lambda: o.update(pairs(2)), o)
attempt("OrderedDict.update long", lambda: o.update([(1, 2, 3)]), o)
attempt("OrderedDict.update int", lambda: o.update([5]), o)
c = collections.Counter("ab")
c.update({"a": 2})
c.subtract(collections.ChainMap({"b": 5}))
print(c)
