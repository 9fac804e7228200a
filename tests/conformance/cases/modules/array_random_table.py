# array methods on a fixed pseudo-random table of type codes and items, and the overflow texts of
# each integer code in CPython's order of conversions.
import array
seed = 17
def rnd(n):
    global seed
    seed = (seed * 1103515245 + 12345) % 2**31
    return seed % n
vals = [0, 1, -1, 127, 128, -129, 255, 256, 65535, 2**31, -2**31 - 1, 2**32, 2**63, 2**64 - 1, 2**64, 1.5, -0.0, float("inf"), "a", None, True]
for i in range(110):
    code = "bBhHiIlLqQfdu"[rnd(13)]
    r = []
    try:
        a = array.array(code, [] if code == "u" else [vals[rnd(4)] for _ in range(rnd(4))])
    except Exception as e:
        print(code, type(e).__name__, e); continue
    v = "x" if code == "u" else vals[rnd(len(vals))]
    for f in (lambda: a.append(v), lambda: a.insert(rnd(5) - 2, v), lambda: a.extend([v]), lambda: a.__setitem__(0, v) if a else None,
              lambda: a.count(v), lambda: a.index(v), lambda: a.remove(v), lambda: a.pop(rnd(3) - 1) if a else None, lambda: a.tobytes(),
              lambda: a.tolist(), lambda: a * 2, lambda: a + a, lambda: a[::-1], lambda: a == array.array(code, a), lambda: a.itemsize,
              lambda: array.array(code, a.tobytes()), lambda: a.frombytes(b"\x00" * rnd(9)), lambda: a.byteswap() if code != "u" else None, lambda: repr(a), lambda: len(a)):
        try: r.append(repr(f())[:40])
        except Exception as e: r.append(type(e).__name__ + " " + str(e))
    print(code, repr(v), r)
for c in "bBhHiIlLqQ":
    out = []
    for v in [40000, -40000, 2**31, -2**31-1, 2**63, -2**63-1, 2**64, 300, -1, 70000, 2**64-1]:
        try: array.array(c, [v]); out.append("ok")
        except Exception as e: out.append(str(e))
    print(c, out)
