# sorted(), list.sort(), min() and max(): stability with keys and reverse, user orderings,
# CPython's TypeError texts for values without an order.
import functools


class P:
    def __init__(self, v):
        self.v = v

    def __lt__(self, o):
        return self.v < o.v

    def __repr__(self):
        return "P%d" % self.v


class G(P):
    __lt__ = None

    def __gt__(self, o):
        return self.v > o.v


class Boom(P):
    def __lt__(self, o):
        raise ValueError("boom")


def show(f):
    try:
        print(f())
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)


pairs = [(1, "b"), (0, "a"), (1, "a"), (0, "b")]
for f in [
    lambda: sorted(pairs, key=lambda t: t[0]),
    lambda: sorted(pairs, key=lambda t: t[0], reverse=True),
    lambda: sorted(["b", "A", "a", "B"], key=str.lower, reverse=True),
    lambda: sorted([1, 2.5, True, 0, -1.5]),
    lambda: sorted([P(3), P(1), P(2)]),
    lambda: sorted([G(3), G(1), G(2)]),
    lambda: sorted([3, 1, 2], key=functools.cmp_to_key(lambda a, b: b - a)),
    lambda: sorted([1, "a"]),
    lambda: sorted(["a", 1]),
    lambda: sorted([[1, "a"], [1, 2]]),
    lambda: sorted([1j, 2j]),
    lambda: sorted([object(), object()]) and None,
    lambda: sorted([Boom(1), Boom(2)]),
    lambda: sorted([3, 1], key=5),
    lambda: sorted([3, 1], 1),
    lambda: [min([3, 1, 2]), max("a", "b"), min([], default=5), max([P(3), P(1)])],
    lambda: [min(pairs, key=lambda t: t[0]), max(pairs, key=lambda t: t[0])],
    lambda: max(x for x in [1, 5, 2]),
    lambda: min([]),
    lambda: min(1, 2, default=0),
    lambda: max([1, "a"]),
]:
    show(f)

xs = [P(i % 7) for i in range(100)]
xs.sort()
print(xs[:3], xs[-3:])
ys = [(i % 3, i) for i in range(20)]
ys.sort(key=lambda t: t[0], reverse=True)
print(ys)
zs = [Boom(1), Boom(2)]
show(zs.sort)

from collections import Counter

ranked = Counter({"a": P(1), "b": P(3), "c": P(2)})
print(ranked.most_common(2))
show(lambda: Counter({"a": 1, "b": "x"}).most_common())
