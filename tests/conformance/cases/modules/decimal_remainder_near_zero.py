# remainder_near over a zero divisor: 0 / 0 signals DivisionUndefined, another value
# InvalidOperation, as remainder does; both set the InvalidOperation flag when not trapped.
from decimal import Context, Decimal, InvalidOperation

pairs = [("0", "0"), ("-0", "0"), ("0.00", "-0"), ("1", "0"), ("inf", "0"), ("inf", "1"), ("0", "inf"), ("7", "2")]
for a, b in pairs:
    for name in ("remainder_near", "remainder"):
        try:
            print(name, a, b, getattr(Context(), name)(Decimal(a), Decimal(b)))
        except InvalidOperation as e:
            print(name, a, b, "raises", e)
        quiet = Context(traps=[])
        print(name, a, b, getattr(quiet, name)(Decimal(a), Decimal(b)), quiet.flags[InvalidOperation])
try:
    Decimal(0).remainder_near(Decimal(0))
except InvalidOperation as e:
    print("method", e)
