# round, int() of text, bytes conversions, three-argument pow, sorting, type tests.
print(round(2.5), round(-0.5), round(2.675, 2), round(0.125, 2), round(-0.001, 2), round(1234.5, -1))
print(round(25, -1), round(-25, -1), round(2**63 - 1, -1), round(True, -1), round(float("inf"), -400))
from fractions import Fraction
from decimal import Decimal
print(round(Fraction(7, 2)), round(Fraction(1, 3), 2), round(Decimal("2.675"), 2), round(Decimal("2.5")))
print(int(" -0x1F ", 16), int("0b101", 0), int("1_000"), int("0_0", 0), int("0x_1f", 16), int("Zz", 36))
print((255).to_bytes(2, "big"), (-1).to_bytes(2, "little", signed=True), int.from_bytes(bytearray(b"ab"), "big"))
print(int.from_bytes([255, 255], "little", signed=True), bytes.fromhex("de ad\nbe ef"), complex("1_0j"), complex(" (1+2j) "))
print(pow(2, 10, 1000), pow(-7, 1, 5), pow(7, 1, -5), pow(3, -1, 7), pow(2, 10**30, 7))
print(Fraction(1, 2) + 1, Fraction(-7, 2) % 2, Fraction(-7, 2) % 2.0, Fraction(2, 3) ** -2, Fraction(1, 2) * 1j)
print(sorted([(1, "b"), (0, "z"), (1, "a")]), sorted([1, 1.0, 2, True], reverse=True))
from collections import OrderedDict, defaultdict
from collections.abc import Set, MutableSequence, Hashable
print(issubclass(OrderedDict, dict), isinstance(defaultdict(), dict), isinstance({}.keys(), Set),
      isinstance({}.items(), Set), isinstance([], MutableSequence), isinstance((), MutableSequence),
      isinstance(set(), Hashable), isinstance(frozenset(), Hashable))
cases = [
    ("int('010', 0)", lambda: int('010', 0)),
    ("int('--5')", lambda: int('--5')),
    ("int('1', 37)", lambda: int('1', 37)),
    ("(128).to_bytes(1, 'big', signed=True)", lambda: (128).to_bytes(1, 'big', signed=True)),
    ("bytes.fromhex('0 1')", lambda: bytes.fromhex('0 1')),
    ('pow(2, -1, 4)', lambda: pow(2, -1, 4)),
    ('pow(2, 3, 0)', lambda: pow(2, 3, 0)),
    ('pow(2.0, 3, 5)', lambda: pow(2.0, 3, 5)),
    ('Fraction(1, 2) / 0', lambda: Fraction(1, 2) / 0),
    ('Fraction(-3, 4) / 0', lambda: Fraction(-3, 4) / 0),
    ('Fraction(1, 2) / 0.0', lambda: Fraction(1, 2) / 0.0),
    ("sorted([1, 'a'])", lambda: sorted([1, 'a'])),
    ("round(float('nan'))", lambda: round(float('nan'))),
]
for e, operation in cases:
    try:
        operation()
    except (ValueError, OverflowError, TypeError, ZeroDivisionError) as exc:
        print(e, type(exc).__name__, exc)
