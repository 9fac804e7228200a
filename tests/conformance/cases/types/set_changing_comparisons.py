# Sets whose keys' comparisons add to, pop from or clear the set being searched: the search
# starts again on a changed table, as CPython's, and the outcome and comparisons follow it.
log = []
victim = None
armed = False
class M:
    def __init__(self, v, mode): self.v = v; self.mode = mode
    def __hash__(self): return 5
    def __eq__(self, other):
        log.append(self.v)
        if armed:
            if self.mode == 1:
                victim.add(("m", self.v))
            elif self.mode == 2 and victim:
                victim.pop()
            elif self.mode == 3:
                victim.clear()
        return isinstance(other, M) and self.v == other.v
    def __repr__(self): return f"M({self.v})"
for mode in (1, 2, 3):
    for n in (1, 2, 3, 5, 9):
        s = {M(i, mode) for i in range(n)}
        victim = s
        for op in ("add", "in", "discard", "remove"):
            t = set(s); victim = t
            log.clear(); armed = True
            try:
                k = M(n // 2, mode)
                if op == "add": t.add(k)
                elif op == "in": print(k in t)
                elif op == "discard": t.discard(k)
                else: t.remove(k)
                r = "ok"
            except Exception as e:
                r = f"{type(e).__name__}: {e}"
            finally:
                armed = False
            print(mode, n, op, r, len(log), len(t), sorted(map(repr, t)))
# frozenset built from mutating list
for mode in (1,2):
    victim = set()
    armed = True
    try:
        f = frozenset([M(1, mode), M(1, mode), M(2, mode)])
        print(sorted(map(repr, f)), sorted(map(repr, victim)))
    finally:
        armed = False
