# format() of a Decimal rounds by the rounding mode of the context in force and writes its
# exponents with the context's capitals.
from decimal import Decimal, localcontext, ROUND_UP, ROUND_DOWN, ROUND_CEILING, ROUND_FLOOR
from decimal import ROUND_HALF_UP, ROUND_HALF_DOWN, ROUND_HALF_EVEN, ROUND_05UP

modes = [ROUND_UP, ROUND_DOWN, ROUND_CEILING, ROUND_FLOOR, ROUND_HALF_UP, ROUND_HALF_DOWN,
         ROUND_HALF_EVEN, ROUND_05UP]
values = ["2.5", "-2.5", "1.25", "-1.35", "0.0001", "-0.0001", "43.4354853", "9.99", "-0.5", "0"]
formats = [".0f", ".1f", ",.3f", ".1e", ".2", ".1%", ".1g", "", "e"]
for mode in modes:
    with localcontext() as c:
        c.rounding = mode
        print(mode, [format(Decimal(v), s) for v in values for s in formats])
with localcontext() as c:
    c.capitals = 0
    print([format(Decimal(v), s) for v in ["1e20", "1.5E-9", "-7e+3"] for s in ["", "G", "e", "E"]])
print(format(Decimal("2.5"), ".0f"), format(Decimal("1e20"), ""))
