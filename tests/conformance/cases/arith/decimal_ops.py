# Decimal arithmetic in the default context (28 digits, half to even) and its signals.
from decimal import Decimal as D
print(D(1) / 3, D(10) / 4, D(12) / D(4), D("1.5") * D("1.5"), D("1.00") + D("2"), D(-7) % 2, D(-7) // 2)
print(D(2) ** -2, D(0) ** -1, D("1e30") + 1, D(5) - D(5), -D(0), +D("-0"), D("0.1") * 3)
print(D("9.999999999999999999999999999") + D("0.0000000000000000000000000005"))
print(D(1) / D("-Infinity"), D("NaN") + 1, D("7.5") % D("2"))
cases = [
    ('D(1) / 0', lambda: D(1) / 0),
    ('D(0) / 0', lambda: D(0) / 0),
    ('D(1) % 0', lambda: D(1) % 0),
    ('D(1) // 0', lambda: D(1) // 0),
    ("D('Infinity') - D('Infinity')", lambda: D('Infinity') - D('Infinity')),
    ('D(1) + 1.0', lambda: D(1) + 1.0),
]
for e, operation in cases:
    try:
        operation()
    except Exception as exc:
        print(e, type(exc).__name__, exc)
