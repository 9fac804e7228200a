# Decimal(value, context) signals its conversion in the context given (ConversionSyntax for a
# text that is no number, FloatOperation for a float); Decimal.from_float and
# Context.create_decimal_from_float are explicit conversions that signal nothing.
from decimal import Context, Decimal, FloatOperation, InvalidOperation, getcontext

quiet = Context(traps=[])
print(repr(Decimal("abc", quiet)), quiet.flags[InvalidOperation])
print(repr(Decimal(" 1_0 ", quiet)), repr(Decimal("1.23456789", Context(prec=2))))
print(repr(Decimal(1.5, quiet)), quiet.flags[FloatOperation])
strict = Context(traps=[FloatOperation])
for convert in [lambda: Decimal(1.5, strict), lambda: strict.create_decimal(1.5),
                lambda: strict.create_decimal_from_float(1.5), lambda: Decimal("x", Context()),
                lambda: Decimal(2, strict)]:
    try:
        print(repr(convert()))
    except (FloatOperation, InvalidOperation) as e:
        print(type(e).__name__, e)
quiet = Context(traps=[])
print(repr(quiet.create_decimal_from_float(0.1)), quiet.flags[FloatOperation])
getcontext().traps[FloatOperation] = True
print(repr(Decimal.from_float(1.5)), repr(Decimal.from_float(float("-inf"))), repr(Decimal.from_float(7)))
try:
    Decimal(1.5)
except FloatOperation as e:
    print("constructor", e)
