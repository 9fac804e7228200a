# decimal.DecimalTuple as CPython names it, and create_decimal signalling in its own context:
# a NaN payload longer than the precision (less one digit when clamping) is a conversion error.
import decimal
from decimal import Decimal, Context, getcontext
t = Decimal('-1.50').as_tuple()
print(t, type(t), type(t).__module__, type(t).__qualname__, t.sign, t.digits, t.exponent, t._fields)
print(decimal.DecimalTuple, decimal.DecimalTuple(0, (1, 2), -1), Decimal(decimal.DecimalTuple(1, (3,), 2)))
print(isinstance(t, tuple), isinstance(t, decimal.DecimalTuple), t == (1, (1, 5, 0), -2), Decimal('nan').as_tuple(), Decimal('-inf').as_tuple(), Decimal('sNaN12').as_tuple())
c = Context(prec=3)
for s in ['NaN123456', 'sNaN1234', '-NaN99999', 'NaN12', 'NaN']:
    try: print(repr(c.create_decimal(s)))
    except Exception as e: print(type(e).__name__, e)
c = Context(prec=3, clamp=1)
for s in ['NaN123', 'NaN1234', 'NaN12']:
    try: print(repr(c.create_decimal(s)))
    except Exception as e: print(type(e).__name__, e)
print(Context(prec=1).create_decimal('NaN5'))
d = {Decimal('NaN'): 1}
print(d)
c = Context(prec=3, traps=[])
for s in ['NaN1234', '-sNaN99999', 'NaN123', 'sNaN123']:
    print(repr(c.create_decimal(s)), c.flags[decimal.InvalidOperation])
    c.clear_flags()
print(repr(Decimal('NaN123456789012345678901234567890')))
c = Context(traps=[])
print(repr(c.create_decimal('abc')), c.flags[decimal.InvalidOperation])
decimal.setcontext(c)
print(repr(Decimal('abc')), c.flags[decimal.InvalidOperation])
decimal.setcontext(Context())
print(repr(Context(prec=3, traps=[]).create_decimal('NaN0012')))
print(Decimal('NaN0012').as_tuple())
print(repr(Context(prec=3, traps=[]).create_decimal(Decimal('NaN12345'))), repr(Context(prec=3, traps=[]).create_decimal_from_float(float('nan'))))
