# A dict whose keys have all been strs keeps a table of strs alone; the first key of another kind
# rebuilds it at the size a growth gives. Where the keys sit then decides whether a comparison
# that adds a key makes the table grow, and so whether the search starts again.
import itertools

log = []
victim = None
armed = False


class M:
    """Hash 5; while `armed`, a comparison with mode 1 inserts into `victim`, with mode 2 deletes
    its first key."""
    def __init__(self, v, mode):
        self.v = v
        self.mode = mode
    def __hash__(self):
        return 5
    def __eq__(self, other):
        if armed:
            log.append(self.v)
            if self.mode == 1:
                victim[("m", self.v)] = 0
            elif self.mode == 2 and victim:
                del victim[next(iter(victim))]
        return isinstance(other, M) and self.v == other.v
    def __repr__(self):
        return f"M({self.v})"


for strs, dropped, other in itertools.product((1, 2, 3, 5), (0, 1, 2), (None, 0, ("it", 2))):
    for modes in ((2, 1, 0), (1, 2, 0), (2, 2, 1)):
        d = {}
        for i in range(strs):
            d.setdefault("s" + str(i), i)
        for k in list(d)[:dropped]:
            del d[k]
        if other is not None:
            d[other] = 0
        src = {M(i, mode): i for i, mode in enumerate(modes)}
        victim = d
        log.clear()
        armed = True
        try:
            d.update(src)
            result = d
        except RuntimeError as e:
            result = e
        finally:
            armed = False
        print(strs, dropped, other, modes, result, log)

# Displays, comprehensions and copies of strs, then a key of another kind.
for make in (lambda: {"a": 1, 0: 2}, lambda: {k: 0 for k in "abc"}, lambda: dict(a=1, b=2).copy(),
             lambda: dict.fromkeys("abcd"), lambda: {**{"a": 1}}):
    d = make()
    d[1.5] = 0
    victim = d
    log.clear()
    armed = True
    try:
        d.update({M(0, 2): 0, M(1, 1): 1, M(2, 0): 2})
    finally:
        armed = False
    print(d, log)

# Keywords are gathered in a dict of strs and merged as one: an empty dict takes that table.
from collections import Counter, defaultdict

for make in (dict, lambda **kw: defaultdict(int, **kw), Counter):
    for how in ("update", "call"):
        d = make()
        d[M(0, 0)] = 0
        del d[M(0, 0)]
        if how == "update":
            d.update(x=1, y=2)
        else:
            d = make(x=1, y=2)
        for k in list(d):
            del d[k]
        victim = d
        log.clear()
        armed = True
        try:
            for v, mode in ((0, 0), (2, 2), (1, 0)):
                d[M(v, mode)] = 0
            print(M(1, 0) in d)
        finally:
            armed = False
        print(type(d).__name__, how, dict(d), log)
    c = Counter({"a": 1, "b": 2}) if make is Counter else None
    if c is not None:
        c[0] = 1
        victim = c
        log.clear()
        armed = True
        try:
            c.update({M(0, 2): 1, M(1, 1): 2})
        finally:
            armed = False
        print(dict(c), log)
