# localcontext copies its context when it is made, takes every Context setting (checked then),
# and the same manager entered twice installs the same context.
import decimal
from decimal import Decimal as D, localcontext, getcontext, Context
ctx = getcontext()
m = localcontext()
ctx.prec = 5
with m as c:
    print(c.prec, c is getcontext(), D(1) / 7)
print(getcontext().prec, D(1) / 7)
ctx.prec = 28
with localcontext(prec=6, rounding=decimal.ROUND_DOWN, Emin=-5, Emax=5, capitals=0, clamp=1, traps=[decimal.Overflow], flags=[decimal.Inexact]) as c:
    print(c, D(2) / 3)
with localcontext(Context(prec=3), prec=4) as c:
    print(c.prec, D(1) / 3)
m = localcontext(prec=2)
with m as a:
    pass
with m as b:
    print(a is b, b.prec)
for bad in [lambda: localcontext(prec='x'), lambda: localcontext(Emin=1), lambda: localcontext(capitals=2), lambda: localcontext(flags={decimal.Inexact: 1}), lambda: localcontext(flags=3), lambda: localcontext(1)]:
    try: print(bad())
    except Exception as e: print(type(e).__name__, e)
print(getcontext())
