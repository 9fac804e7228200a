# Numeric results CPython gives across kinds, three-argument pow, and the TypeError texts of
# unsupported operands.
import math
from fractions import Fraction
from decimal import Decimal
def show(label, f):
    try:
        r = f()
        print(label, type(r).__name__, repr(r))
    except Exception as e:
        print(label, type(e).__name__, e)
# mends
show("m1", lambda: 1.0 // 0.1); show("m2", lambda: 1.0 % 0.1); show("m3", lambda: 1.0 % float('inf'))
show("m4", lambda: 10**400 / 10**399); show("m5", lambda: (2**53 + 1) / 3)
show("m6", lambda: (-2.0) ** float('inf'))
show("m7", lambda: 0j ** -1); show("m8", lambda: 0j ** 1j); show("m9", lambda: 0j ** -1.5)
show("m10", lambda: (1e200+1e200j)/(1e200+1e200j))
show("m11", lambda: 10**400 + 1.0); show("m12", lambda: 10**400 / 2); show("m12b", lambda: 1.5 / 10**400)
show("m12c", lambda: 10**400 * 1.0); show("m12d", lambda: 10**400 // 1.0); show("m12e", lambda: 10**400 % 1.0)
show("m12f", lambda: 10**400 / 10**-1 if False else 1/10**400)
show("m13", lambda: Decimal('1.23456789012345678901234567890') + 0)
show("m14", lambda: +Decimal('1.23456789012345678901234567890'))
show("m15", lambda: Decimal('1.11111111111111111111111111111') * 3)
show("m16", lambda: Decimal(0) ** -1)
show("m17", lambda: Fraction(1) / 0); show("m18", lambda: Fraction(1, 2) / 0.0); show("m19", lambda: Fraction(-7, 2) % 2.0)
show("m20", lambda: Fraction(1) // 0); show("m21", lambda: Fraction(1) % 0); show("m21b", lambda: Fraction(0) ** -1)
show("m22", lambda: round(float('inf'), -400)); show("m23", lambda: float.fromhex('0x1p-1074') == 5e-324)
show("m24", lambda: int('0x_1f', 16)); show("m25", lambda: int.from_bytes(bytearray(b'ab'), 'big'))
show("m26", lambda: complex('1_0j')); show("m27", lambda: bytes.fromhex('0 1')); show("m27b", lambda: bytes.fromhex('01 02'))
show("m28", lambda: 1 > "a"); show("m29", lambda: "a" < 1); show("m30", lambda: [1] < (1,))
show("m31", lambda: 2**53 + 1 == 2.0**53); show("m32", lambda: 10**400 == float('inf')); show("m33", lambda: 10**400 < float('inf'))
# pow 3 args
for args in [(2, 10, 1000), (-7, 1, 5), (7, 1, -5), (3, -1, 7), (2, -1, 4), (2, 3, 0), (5, 0, 1), (5, 0, -1), (0, -1, 1),
             (2.0, 3, 5), (2, 10**30, 7), (True, 3, 5), (10**30, 10**20, 10**25 + 7), (3, -5, 10**30 + 1), (-2**63, -1, -1), (3, 0, -5), (2, 1, -5)]:
    show(f"pow{args}", lambda: pow(*args))
show("pow float mod", lambda: pow(2, 3, 5.0))
# TypeError texts
for a, b in [(1, "a"), ("a", 1), ([], 1), (1, []), (None, 1), ({}, {}), ({1}, [1]), (1j, 1j), (b"a", "a"), (1.5, "x"), ((), [])]:
    for op in ["+", "-", "*", "/", "//", "%", "**", "<<", ">>", "&", "|", "^", "@"]:
        show(f"{a!r} {op} {b!r}", lambda: {
            "+": lambda: a + b, "-": lambda: a - b, "*": lambda: a * b, "/": lambda: a / b, "//": lambda: a // b,
            "%": lambda: a % b, "**": lambda: a ** b, "<<": lambda: a << b, ">>": lambda: a >> b, "&": lambda: a & b,
            "|": lambda: a | b, "^": lambda: a ^ b, "@": lambda: a @ b}[op]())
for v in ["a", [], None, {}]:
    show(f"-{v!r}", lambda: -v); show(f"~{v!r}", lambda: ~v); show(f"+{v!r}", lambda: +v)
show("~1.5", lambda: ~1.5); show("~True", lambda: ~True); show("-True", lambda: -True)
