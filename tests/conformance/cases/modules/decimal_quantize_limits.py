# quantize against the context's exponent limits: a result whose adjusted exponent passes Emax
# is invalid (and the rounding it met is not flagged), a subnormal result is flagged Subnormal,
# and a clamping context lowers the exponent of a zero and pads the coefficient of a number.
# Adding a zero far below a number rounds the aligned sum, which loses only zeros: Rounded.
from decimal import Context, Decimal, Rounded

CASES = [
    (50, 1, 999999, -999999, "0", "1E999971"),
    (50, 1, 999999, -999999, "-0.000", "1E999971"),
    (50, 1, 999999, -999999, "1E-10", "1E999960"),
    (3, 1, 10, -999999, "1", "1E9"),
    (3, 1, 10, -999999, "123E9", "1E9"),
    (3, 1, 10, -999999, "12E9", "1E9"),
    (3, 0, 10, -999999, "12E9", "1E9"),
    (3, 1, 10, -999999, "12E8", "1E9"),
    (3, 0, 10, -999999, "999.9", "1"),
    (3, 0, 10, -999999, "1235E8", "1E9"),
    (27, 0, 59, -9, "81014411746569531763234366803295438047E-89", "1E-25"),
    (38, 0, 45, -4, "4E-38", "1E-23"),
]

for prec, clamp, emax, emin, x, e in CASES:
    c = Context(prec=prec, clamp=clamp, Emax=emax, Emin=emin, traps=[])
    print(c.quantize(Decimal(x), Decimal(e)), c)

for prec, clamp, a, b in [(5, 0, "0", "-9E12"), (27, 1, "541E999996", "0"), (28, 0, "1E5", "0E-10"),
                          (5, 0, "0E-20", "1.5"), (2, 0, "0.00", "-7E3")]:
    c = Context(prec=prec, clamp=clamp, traps=[])
    print(c.add(Decimal(a), Decimal(b)), c.subtract(Decimal(b), Decimal(a)), c)

c = Context(prec=5, traps=[Rounded])
try:
    c.add(Decimal("40E43"), 0)
except Rounded as e:
    print("Rounded", e, c)
