# The empty tuple, str and bytes are one object each; hashed lookups across number kinds
# compare equal values only and never raise.
from decimal import Decimal
from fractions import Fraction

x = ()
print(x is (), tuple() is x, tuple([]) is x, (1,)[1:] is x, id(()) == id(tuple()))
print("" is str(), "ab"[2:] is "", b"" is bytes(), bytes(0) is b"")
print([] is [], frozenset() is frozenset() or "frozenset differs")

numbers = [1, 1.5, 1j, 1.5 + 0j, Fraction(3, 2), Decimal("1.5"), True, 2**70, float("nan"),
           Decimal("NaN"), 0.5j]
for a in numbers:
    print([(a in {b: 0}, a in {b}, {a: 1} == {b: 1}) for b in numbers].count((True,) * 3),
          [a in {b: 0} for b in numbers])
