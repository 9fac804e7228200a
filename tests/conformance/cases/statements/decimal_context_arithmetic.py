import decimal
from decimal import Decimal, getcontext, ROUND_UP
getcontext().prec = 10
print(Decimal(2).sqrt(), Decimal(1).exp(), Decimal(10).ln(), Decimal(7).log10())
print(Decimal("1.234567890123") * 3, Decimal(1) - Decimal("0.00000000001"))
getcontext().rounding = ROUND_UP
print(Decimal(1) / 3, +Decimal("1.00000000001"), Decimal("2.5").quantize(Decimal(1)))
print(round(Decimal("2.5")), Decimal(5).fma(2, 3), Decimal(10) ** Decimal("0.5"))
print(getcontext().prec, decimal.getcontext().rounding)
