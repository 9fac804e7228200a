# A walk over a dict or its view counts down the entries the dict had when it began: keys
# replaced at the same size let it find one more, which fails the walk, and a walk that failed so
# has ended. A change of size fails it as before; a reversed walk and an OrderedDict's keep their
# own checks.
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
    if make is not OrderedDict:
        attempt(f"{name} size", size_changed)
