# Ordering a Decimal against a float NaN signals InvalidOperation (trapped by default), in the
# script and in function bodies; abs() keeps a quiet NaN; round() reads its digits as a C
# ssize_t.
import decimal
from decimal import Decimal


def order(a, b):
    try:
        return a < b, a >= b
    except decimal.InvalidOperation as e:
        return type(e).__name__


nan = float("nan")
for _ in range(3):
    print(order(Decimal(1), nan), order(nan, Decimal(1)), order(1.5, nan), order(Decimal(2), 1.5))
for a, b in [(Decimal(1), nan), (nan, Decimal("-0")), (Decimal("nan"), 1.5)]:
    try:
        print(a <= b)
    except decimal.InvalidOperation:
        print("InvalidOperation", decimal.getcontext().flags[decimal.FloatOperation])
print(Decimal(1) == nan, abs(Decimal("nan")), abs(Decimal("-nan7")), abs(Decimal("-inf")))
for call in [lambda: abs(Decimal("snan")), lambda: round(Decimal("nan"), 10**20),
             lambda: round(Decimal(1), -10**20), lambda: max([nan, Decimal(1)])]:
    try:
        print(call())
    except (decimal.InvalidOperation, OverflowError) as e:
        print(type(e).__name__)
