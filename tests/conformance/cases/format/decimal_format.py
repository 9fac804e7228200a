# Decimal formatting is exact: no float in between.
from decimal import Decimal


def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


for text in ["1234.5678", "-0.00", "1E+5", "2.675", "0.125", "99.97", "123456789012345678901234567890.5"]:
    d = Decimal(text)
    print(text, [format(d, s) for s in ["", "010", ",.2f", ".0", "e", ".3e", "g", ".2g", "%", ".1%", "+", "^14", "10.2E", "f", ".1f"]])
print(f"{Decimal('1.5'):>8}|{Decimal('NaN'):5}|{Decimal('-Infinity'):%}")
show(lambda: format(Decimal(1), "#"))
show(lambda: format(Decimal(1), "x"))
show(lambda: "%d %.3f %e" % (Decimal("-3.7"), Decimal("2.0005"), Decimal("1.5")))
