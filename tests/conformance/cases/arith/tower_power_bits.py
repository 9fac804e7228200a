# ** across int, big int, bool, float and complex; shifts and bitwise operators on negatives and big ints.
def short(v):
    r = repr(v)
    return r if len(r) <= 24 else f"<{type(v).__name__} {r[:6]}..{r[-6:]} len {len(r)}>"
def outcome(f):
    try:
        return short(f())
    except Exception as e:
        return f"{type(e).__name__}: {e}"
powers = [0, 1, -1, 2, -2, 3, 0.5, -0.5, 2.0, -2.0, 1e10, float('inf'), float('-inf'), float('nan'), 1j, 2 + 1j, 0j, True, -0.0]
for a in powers + [10**400, -(2**64)]:
    print(short(a), " | ".join(outcome(lambda: a ** b) for b in powers))
ints = [0, 1, -1, 5, -5, 2**64 + 3, -(2**64) - 3, 2**63, -(2**63), True, False]
for a in ints:
    print(short(a), "shifts", " | ".join(outcome(lambda: (a << b, a >> b)) for b in [0, 1, 3, 63, 64, 65, 100, -1, True]))
    print(short(a), "bits", " | ".join(outcome(lambda: (a & b, a | b, a ^ b)) for b in ints))
    print(short(a), "unary", outcome(lambda: (~a, -a, +a, abs(a))))
