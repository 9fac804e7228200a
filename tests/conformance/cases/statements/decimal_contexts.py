from decimal import (Decimal, Context, getcontext, setcontext, localcontext,
                     ROUND_DOWN, ROUND_HALF_UP)

ctx = getcontext()
print(ctx.prec, ctx.rounding, getcontext() is ctx)
print(Decimal(1) / Decimal(7))

ctx.prec = 5
print(Decimal(1) / Decimal(7), Decimal("1.23456789") + 0)
ctx.rounding = ROUND_DOWN
print(Decimal(2) / Decimal(3))
ctx.rounding = ROUND_HALF_UP
print(Decimal(2) / Decimal(3))

with localcontext() as c:
    print(c.prec, c is ctx)
    c.prec = 3
    print(Decimal(1) / Decimal(7))
print(getcontext().prec, Decimal(1) / Decimal(7))

with localcontext(Context(prec=10)) as c:
    print(c.prec, getcontext() is c, Decimal(1) / Decimal(3))
    with localcontext(prec=2):
        print(Decimal(1) / Decimal(3))
    print(Decimal(1) / Decimal(3))

try:
    with localcontext(prec=4):
        print(Decimal(22) / Decimal(7))
        raise KeyError("inside")
except KeyError as e:
    print("caught", e)
print(getcontext().prec)

mine = Context(prec=12, rounding=ROUND_DOWN)
setcontext(mine)
print(getcontext() is mine, Decimal(2) / Decimal(3))
mine.prec = 6
print(Decimal(2) / Decimal(3))
setcontext(Context())
print(getcontext().prec, Decimal(1) / Decimal(7))

for bad in (lambda: Context(prec=0), lambda: setcontext(5), lambda: localcontext(3),
            lambda: localcontext(prec=0), lambda: Context(rounding="ROUND_SIDEWAYS")):
    try:
        bad()
    except (TypeError, ValueError) as e:
        print(type(e).__name__, str(e).splitlines()[0])

ctx = getcontext()
print(type(ctx) is Context, isinstance(ctx, Context), type(ctx).__name__, Context.__module__)
for name, value in (("prec", 0), ("prec", "9"), ("rounding", "UP"), ("traps_all", 1)):
    try:
        setattr(ctx, name, value)
    except (TypeError, ValueError, AttributeError) as e:
        print(type(e).__name__, str(e).splitlines()[0])
print(ctx.prec, ctx.rounding)
twin = ctx.copy()
twin.prec = 3
print(ctx.prec, twin.prec, twin.rounding)
with localcontext(twin, rounding=ROUND_DOWN) as c:
    print(c.prec, c.rounding, c is twin, Decimal(2) / Decimal(3))
print(getcontext() is ctx, Decimal(2) / Decimal(3))
