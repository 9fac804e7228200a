# A walk over a dict or its view counts down the entries the dict had when it began: keys
# replaced at the same size let it find one more, which fails the walk, and a walk that failed so
# has ended. A change of size fails it as before; a reversed walk and an OrderedDict's keep their
# own checks: an OrderedDict's walk steps to the next key as it gives one, so once it gave the
# last (or, reversed, the first) it has ended, whatever changes come after.
from collections import Counter, OrderedDict, defaultdict


def attempt(label, body):
    try:
        print(label, body())
    except RuntimeError as e:
        print(label, "RuntimeError:", e)


for make in (dict, lambda p: defaultdict(int, p), Counter, OrderedDict):
    name = type(make({})).__name__

    def replace_in_for():
        d = make({1: 0, 2: 0})
        seen = []
        for k in d:
            seen.append(k)
            del d[k]
            d[k + 10] = 0
        return seen

    def replace_in_view(view):
        d = make({1: 0, 2: 0, 3: 0, 4: 0})
        seen = []
        for x in getattr(d, view)():
            seen.append(x)
            d.popitem()
            d[len(seen) + 20] = 0
        return seen

    def next_after_failure():
        d = make({1: 0, 2: 0})
        it = iter(d)
        got = [next(it)]
        del d[1]
        d[5] = 0
        got.append(next(it))
        del d[2]
        d[6] = 0
        try:
            next(it)
        except RuntimeError as e:
            got.append(str(e))
        got.append(next(it, "ended"))
        return got

    def reversed_walk():
        d = make({1: 0, 2: 0})
        seen = []
        for k in reversed(d):
            seen.append(k)
            del d[k]
            d[k + 10] = 0
        return seen

    def size_changed():
        d = make({1: 0})
        for k in d:
            d[k + 1] = 0
        return d

    attempt(f"{name} for", replace_in_for)
    for view in ("keys", "values", "items"):
        attempt(f"{name} {view}", lambda: replace_in_view(view))
    attempt(f"{name} next", next_after_failure)
    attempt(f"{name} reversed", reversed_walk)
    attempt(f"{name} size", size_changed)


for n in (1, 2, 3):
    for walk in (iter, reversed):
        od = OrderedDict((i, 0) for i in range(n))
        try:
            for k in walk(od):
                od[k + 10] = 0
            print(n, walk.__name__, "ended", list(od))
        except RuntimeError as e:
            print(n, walk.__name__, e)
        od = OrderedDict((i, 0) for i in range(n))
        try:
            for k in walk(od):
                del od[k]
            print(n, walk.__name__, "ended", list(od))
        except (RuntimeError, KeyError) as e:
            print(n, walk.__name__, type(e).__name__, e)
    od = OrderedDict((i, 0) for i in range(n))
    it = iter(od.items())
    try:
        print(next(it))
        od.move_to_end(0)
        print(next(it, "end"))
    except RuntimeError as e:
        print(n, "items", e)
