# Merges and fromkeys whose comparisons insert into or delete from the dict they read or the one
# they fill: the source is read by position as the stores go, so deleted entries are passed over,
# and a merge fails once the source's entry count changed; fromkeys of a dict or set stores the
# keys added meanwhile too.
from collections import Counter, defaultdict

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
        log.append(self.v)
        if armed and self.mode == 1:
            victim[("m", self.v)] = 0
        elif armed and self.mode == 2 and victim:
            del victim[next(iter(victim))]
        return isinstance(other, M) and self.v == other.v
    def __repr__(self):
        return f"M({self.v})"


def merged(how, dst, src):
    if how == "update":
        dst.update(src)
        return dst
    if how == "dict":
        return dict(src)
    if how == "star":
        return {**dst, **src}
    if how == "or":
        return dst | src
    if how == "ior":
        dst |= src
        return dst
    if how == "copy":
        out = dst.copy()
        out.update(src)
        return out
    return dict.fromkeys(src, 1)


for mode in (1, 2):
    for kind in (dict, defaultdict, Counter):
        for n, m in ((1, 1), (2, 3), (3, 2), (5, 5)):
            for which in ("dst", "src"):
                for how in ("update", "dict", "star", "or", "ior", "copy", "fromkeys"):
                    src = kind() if kind is not defaultdict else defaultdict(int)
                    for i in range(m):
                        src[M(i, mode)] = i
                    dst = {M(i + 1, mode): -i for i in range(n)}
                    victim = dst if which == "dst" else src
                    log.clear()
                    armed = True
                    try:
                        out = merged(how, dst, src)
                        result = f"{type(out).__name__} {out}"
                    except Exception as e:
                        result = f"{type(e).__name__}: {e}"
                    finally:
                        armed = False
                    print(mode, kind.__name__, n, m, which, how, result, len(log), dst, src)

# The table fromkeys makes at once for the keys of a dict or set decides which keys compare.
for size in (4, 5, 6, 10, 11, 21, 22):
    keys = [M(i, 0) for i in range(size)] + [8 * i + 5 for i in range(1, size)]
    for source in (dict.fromkeys(keys), set(keys)):
        log.clear()
        d = dict.fromkeys(source)
        print(size, type(source).__name__, len(d), len(log))
