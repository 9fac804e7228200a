# Keys of one hash whose comparisons log, insert or delete while the dict is searched: which key
# a search meets first, and whether it starts again, follow CPython's table sizes and layouts.
log = []
victim = {}
armed = False


class M:
    """Hash 5; while `armed`, a comparison with mode 1 inserts into `victim`, with mode 2 deletes
    its first key."""
    def __init__(self, v, mode=0):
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


def armed_run(step):
    global armed
    log.clear()
    armed = True
    try:
        print(step())
    except RecursionError:
        print("RecursionError")
    finally:
        armed = False
    print(len(victim), victim)


# A full table of two live entries grows to 16 slots: the key that takes the deletion marker
# of 2 then sits after b along the walk of hash 5, where a table of 8 slots would put it before.
d = {M("a"): 0, 2: 0, 100: 0, 101: 0, 102: 0}
for k in (100, 101, 102):
    del d[k]
d[1] = 0
d[M("b")] = 0
del d[2]
d[M("c")] = 0
log.clear()
print(M("q") in d, log)

# The grown table puts the deleting key first on the walk: deleting the other key from within
# its comparison searches for that key, meets the deleting key again, and so on without end.
victim = d = {}
for k in (M(0), 0, 0, 5):
    d.setdefault(k, 0)
    del d[k]
d[5] = 0
d[M(2)] = 0
for k in (1, 0, 8):
    d.setdefault(k, 0)
armed_run(lambda: d.setdefault(M(0, 2), 0))
armed_run(lambda: M(0) in d)

# The same after str keys, whose table CPython replaces when a key of another type comes.
victim = d = {}
d.update({1: 0, 0: 0, "algpj": 0})
del d[1], d[0]
armed_run(lambda: d.setdefault(M(0, 2), 0))
armed_run(lambda: d.setdefault(M(1, 2), 0))
armed_run(lambda: M(0) in d)

victim = d = {}
d.update(chgxq=1, dkrtc=2)
for key in (M(0, 2), M(1), M(2, 1)):
    armed_run(lambda: d.setdefault(key, 0))
armed_run(lambda: M(1) in d)

# dict.copy() and a dict's `|` take a table of at most a third holes as it is, deletion markers
# and entry order included; dict(), update and ** take only a table without holes so, and lay
# any other out anew, storing (and comparing) the keys one by one.
def holed():
    d = {M("a"): 0, M("b"): 0}
    del d[M("a")]
    d[M("c")] = 0
    return d


def updated(d):
    e = {}
    e.update(d)
    return e


COPIES = [("copy", lambda d: d.copy()), ("dict", dict), ("update", updated),
          ("**", lambda d: {**d}), ("d | {}", lambda d: d | {}), ("{} | d", lambda d: {} | d)]
for name, copy in COPIES:
    d = holed()
    log.clear()
    e = copy(d)
    made = log[:]
    log.clear()
    print(name, made, M("q") in e, log)

# A table laid out anew is sized for its keys: 16 slots for four (a clean table too sparse to be
# taken as it is), where x takes b's deletion marker ahead of c and d on the walk, and y finds
# room; a table of 8 slots would grow at y and lay the keys out in their order.
for name, copy in COPIES:
    s = {M("a"): 0, M("b"): 0, M("c"): 0, M("d"): 0, M("z"): 0}
    for _ in range(4):
        del s[next(iter(s))]
    s.update({M("b"): 0, M("c"): 0, M("d"): 0})
    e = copy(s)
    del e[M("b")]
    e[M("x")] = 0
    e[M("y")] = 0
    log.clear()
    print(name, M("q") in e, log)

# A popped entry's room is not given back, nor is a deletion marker's that a key takes again:
# the table of four slots' worth of stores grows at the next, before b can take x's marker.
d = {M("x"): 0, M("a"): 0, 6: 0, 7: 0}
del d[M("x")]
d.popitem()
d[7] = 0
d[M("b")] = 0
log.clear()
print(M("q") in d, log)
