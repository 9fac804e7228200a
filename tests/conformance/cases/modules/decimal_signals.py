# decimal signals: flags set by operations, traps raising, clearing, Context forms, localcontext.
import decimal
from decimal import Decimal, Context, getcontext, setcontext, localcontext, ROUND_DOWN, ROUND_HALF_EVEN, InvalidOperation, DivisionByZero, Overflow, Inexact, Rounded, FloatOperation, Clamped, Subnormal, Underflow
c = getcontext()
print(c)
print(c.flags)
Decimal(1) / 3
print(c.flags[Inexact], c.flags[Rounded], [k.__name__ for k, v in c.flags.items() if v])
print(dict(c.traps) == {k: k in (InvalidOperation, DivisionByZero, Overflow) for k in c.traps})
cases = [
    ("0 / 0", lambda: Decimal(0) / 0),
    ("1 / 0", lambda: Decimal(1) / 0),
    ("1 // 0", lambda: Decimal(1) // 0),
    ("5 % 0", lambda: Decimal(5) % 0),
    ("'x'", lambda: Decimal('x')),
    ("9e999999 * 10", lambda: Decimal('9e999999') * 10),
]
for text, operation in cases:
    try:
        print(text, operation())
    except ArithmeticError as e:
        print(text, type(e).__name__, e)
try:
    Decimal(1) / 0
except ZeroDivisionError as e:
    print("caught as ZeroDivisionError", type(e).__name__)
c.clear_flags()
print(c.flags[Inexact], c)
c.traps[Inexact] = True
try: Decimal(1) / 3
except Inexact as e: print(type(e).__name__, e)
c.traps[Rounded] = True
try: Decimal(1) / 3
except Exception as e: print(type(e).__name__, e)
c.clear_traps()
c.clear_flags()
print(Decimal(1) / 0, Decimal(-1) / 0, Decimal(0) / 0, Decimal(1) // 0, Decimal(1) % 0, Decimal('inf') - Decimal('inf'), Decimal(-1).sqrt(), Decimal('x'), Decimal(0) ** 0, Decimal(0) ** -1)
print(Decimal('9e999999') * 10, -Decimal('9e999999') * 10)
print(c)
c.clear_flags(); Decimal(10) ** 50; print(c)
c.clear_flags(); Decimal(2).sqrt(); print(c)
c.clear_flags(); Decimal('1e-999999') / 3; print(c)
c.clear_flags(); Decimal('1e-1000020') / Decimal(10**10); print(c)
c.clear_flags(); Decimal('1e-1000000') * Decimal('1e-10'); print(c)
c.clear_flags(); Decimal(1.5); print(c)
c.clear_flags(); print(Decimal(1) < 1.5, c)
c.clear_flags(); print(Decimal(1).quantize(Decimal('1e-30')), Decimal('1.25').quantize(Decimal('0.1')), c)
c.rounding = ROUND_DOWN; print(Decimal('9e999999') * 10); c.rounding = ROUND_HALF_EVEN
setcontext(Context())
c = getcontext()
print(Context(traps=[Inexact]).traps[Inexact], Context(traps=[Inexact]).traps[DivisionByZero])
print(Context(flags=[Inexact, Rounded]))
for bad in [{Inexact: 1}, [1], 5]:
    try: Context(traps=bad)
    except (KeyError, TypeError) as e: print(type(e).__name__, e)
try: c.flags['x']
except KeyError as e: print('KeyError')
print(len(c.flags), list(c.flags)[:2], c.flags == c.flags.copy(), c.flags.copy() == dict(c.flags))
c2 = Context(prec=5, traps=[Inexact])
with localcontext(c2) as l:
    try: Decimal(1) / 3
    except Inexact as e: print('inexact', e)
    print(l.traps[Inexact], l is c2, l.prec)
print(c2.flags[Inexact], getcontext().flags[Inexact])
with localcontext() as l:
    l.traps[DivisionByZero] = False
    print(Decimal(1) / 0)
try: Decimal(1) / 0
except DivisionByZero as e: print('trapped again', e)
cc = c.copy(); cc.traps[Overflow] = False; print(c.traps[Overflow], cc.traps[Overflow])
try: c.traps = [Inexact]
except TypeError as e: print(e)
c.traps = dict.fromkeys(c.traps, False); c.traps[Inexact] = True; print(c)
c.traps[FloatOperation] = True
try: Decimal(1.5)
except FloatOperation as e: print('float', e)
try: Decimal(1) < 2.5
except FloatOperation as e: print('float', e)
print(Decimal(1) == 1.5)
