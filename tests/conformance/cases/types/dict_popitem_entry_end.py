# popitem() ends the entry array where the popped entry stood, keeping the holes before it, as
# CPython's does: a later merge whose comparison adds to the source meets the same entry count
# (a rebuild at the insertion made it equal again) and goes on.
from collections import defaultdict
armed = False
victim = None
class M:
    def __init__(self, v, mode):
        self.v = v; self.mode = mode
    def __hash__(self): return 5
    def __eq__(self, other):
        if armed and self.mode == 1:
            victim[("m", self.v)] = 0
        elif armed and self.mode == 2 and len(victim) > 0:
            del victim[next(iter(victim))]
        return isinstance(other, M) and self.v == other.v
    def __repr__(self): return f"M({self.v})"
def merge(src, d):
    global armed, victim
    victim = d; armed = True
    try:
        src.update(d); out = src
    except RuntimeError as e:
        out = e
    finally:
        armed = False
    print(repr(out), len(d), len(src))
for kind in (dict, lambda: defaultdict(int)):
    d = kind()
    d.update({M(0, 0): 0, M(1, 0): 1})
    print(d.popitem())
    merge({M(0, 2): 0}, d)
    d[0] = 0
    print(d.popitem())
    d[0] = 0
    d[M(0, 0)] = 0
    merge({M(0, 1): 0}, d)
    print(d)
