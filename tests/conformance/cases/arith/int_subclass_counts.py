# An instance of an int subclass counts as its int where a number method takes a count or an
# exponent: round's ndigits, Decimal.quantize's exponent; a str-only argument names its class.
from decimal import Decimal
from fractions import Fraction


class In(int):
    pass


class Fl(float):
    pass


cases = [
    lambda: round(Decimal("2.5678"), In(2)),
    lambda: round(Decimal("2.5678"), In(-1)),
    lambda: round(Decimal(5), In(2**70)),
    lambda: round(2.567, In(2)),
    lambda: round(12345, In(-2)),
    lambda: round(5.5, In(2**70)),
    lambda: round(Fraction(7, 3), In(2)),
    lambda: Decimal("1.2345").quantize(In(7)),
    lambda: Decimal("1.2345").quantize(In(0)),
    lambda: Decimal("1.2345").__round__(In(1)),
    lambda: int.from_bytes(b"\x01", byteorder=In(7)),
    lambda: (1).to_bytes(1, byteorder=In(7)),
    lambda: int.from_bytes(b"\x01", byteorder=Fl(2.5)),
]
for case in cases:
    try:
        print(repr(case()))
    except (TypeError, ValueError, OverflowError) as e:
        print(type(e).__name__, e)
