# json.dumps of a fixed pseudo-random table of values under each option, and loads back.
import json
seed = 99
def rnd(n):
    global seed
    seed = (seed * 1103515245 + 12345) % 2**31
    return seed % n
def make(depth):
    k = rnd(9) if depth < 4 else rnd(6)
    if k == 0: return None
    if k == 1: return rnd(2) == 0
    if k == 2: return rnd(10**6) - 5 * 10**5
    if k == 3: return (rnd(10**6) - 5 * 10**5) / (1 + rnd(999))
    if k == 4: return "".join(chr(32 + rnd(200)) for _ in range(rnd(6)))
    if k == 5: return "\u00e9\n\t\"\\" if rnd(2) else "\U0001f600"
    if k in (6, 7): return [make(depth + 1) for _ in range(rnd(4))]
    return {str(rnd(50)): make(depth + 1) for _ in range(rnd(4))}
for i in range(200):
    v = make(0)
    opts = [{}, {"indent": 2}, {"sort_keys": True}, {"ensure_ascii": False}, {"separators": (",", ":")}, {"indent": "\t", "sort_keys": True}][rnd(6)]
    s = json.dumps(v, **opts)
    print(s)
    assert json.loads(s) == v
