# Decimal and Fraction against each other and the builtin numbers: every operator, divmod, order.
from decimal import Decimal
from fractions import Fraction
def short(v):
    r = repr(v)
    return r if len(r) <= 40 else r[:40] + "..."
def outcome(f):
    try:
        return short(f())
    except Exception as e:
        return f"{type(e).__name__}: {e}"
values = [Decimal('1.5'), Decimal('-7'), Decimal('0'), Decimal('-0'), Decimal('Infinity'), Decimal('NaN'), Fraction(1, 2), Fraction(-7, 2), Fraction(0), 2, -3, 0, True, 2.5, 0.0]
# divmod of a Decimal by zero is left out: CPython reports both of its conditions at once.
ops = [lambda a, b: a + b, lambda a, b: a - b, lambda a, b: a * b, lambda a, b: a / b,
       lambda a, b: a // b, lambda a, b: a % b, lambda a, b: a ** b,
       lambda a, b: divmod(a, b) if b or not (isinstance(a, Decimal) or isinstance(b, Decimal)) else None,
       lambda a, b: a < b, lambda a, b: a == b]
for a in values[:6]:
    for b in values:
        if isinstance(a, (Decimal, Fraction)) or isinstance(b, (Decimal, Fraction)):
            print(short(a), short(b), " | ".join(outcome(lambda: f(a, b)) for f in ops))
