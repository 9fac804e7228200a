# Invoicing with Decimal and Fraction: quantising, rounding, tax splits.
from decimal import Decimal, ROUND_HALF_UP, getcontext
from fractions import Fraction

getcontext().prec = 28
CENT = Decimal("0.01")
rates = [Decimal("0.07"), Decimal("0.19"), Decimal("0.05")]
items = [(Decimal(f"{(i * 37) % 5000}.{i % 100:02d}"), (i % 9) + 1) for i in range(12000)]

total = Decimal(0)
tax = Decimal(0)
lines = []
for i, (price, qty) in enumerate(items):
    net = (price * qty).quantize(CENT, rounding=ROUND_HALF_UP)
    t = (net * rates[i % 3]).quantize(CENT, rounding=ROUND_HALF_UP)
    total += net
    tax += t
    if i % 500 == 0:
        lines.append(f"{i:5d} {net:>12} {t:>10}")
discount = (total * Decimal("0.025")).quantize(CENT)

shares = [Fraction(1, 3), Fraction(1, 6), Fraction(1, 4), Fraction(1, 4)]
split = Fraction(0)
for i in range(6000):
    amount = Fraction(i * 100 + 1, 100)
    for s in shares:
        split += amount * s
    split -= Fraction(i, 7)
ratio = Fraction(3, 7) ** 5
print(total, tax, discount, "\n".join(lines), split, float(split), ratio, Decimal("1.10") + Decimal("2.205"))
