# + - * / // % and divmod across int, big int, bool, float and complex (left operands, part 2).
def short(v):
    r = repr(v)
    return r if len(r) <= 24 else f"<{type(v).__name__} {r[:6]}..{r[-6:]} len {len(r)}>"
def outcome(f):
    try:
        return short(f())
    except Exception as e:
        return f"{type(e).__name__}: {e}"
values = [0, 1, -1, 7, -7, True, False, 2**64, -(2**64), 2**63, 0.0, -0.0, 2.5, -2.5, 1e308, float('inf'), float('-inf'), float('nan'), 1j, 0j, 2 - 3j, complex(float('inf'), 0), 10**400]
ops = [lambda a, b: a + b, lambda a, b: a - b, lambda a, b: a * b, lambda a, b: a / b,
       lambda a, b: a // b, lambda a, b: a % b, divmod]
for a in values[12:]:
    for b in values:
        print(short(a), short(b), " | ".join(outcome(lambda: f(a, b)) for f in ops))
