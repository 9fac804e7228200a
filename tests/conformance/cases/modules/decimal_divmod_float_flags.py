# divmod of a Decimal by zero and Decimal == float signal as CPython does.
from decimal import Decimal, getcontext, FloatOperation, InvalidOperation, DivisionByZero
for a in (Decimal(1), Decimal(0)):
    try: print(divmod(a, 0))
    except Exception as e: print(type(e).__name__, e)
c = getcontext()
print(Decimal(1) == 1.0, c.flags[FloatOperation])
c.traps[FloatOperation] = True
try: print(Decimal(1) == 1.0)
except Exception as e: print(type(e).__name__, e)
try: print(Decimal(1) < 1.0)
except Exception as e: print(type(e).__name__, e)
c.traps[FloatOperation] = False
c.clear_flags()
c.traps[InvalidOperation] = False
c.traps[DivisionByZero] = False
print(divmod(Decimal(-3), 0), divmod(Decimal(0), 0), sorted(k.__name__ for k, v in c.flags.items() if v))
print(Decimal(2) != 2.5, c.flags[FloatOperation])
