# Context exponent limits and clamping: Emin, Emax, capitals and clamp checked as they are set,
# kept by copies and local contexts, and obeyed by the arithmetic (overflow, subnormals,
# clamped exponents, next_plus and next_minus).
import decimal
from decimal import Decimal as D

c = decimal.Context()
for name, v in [('Emin', 1), ('Emin', -5), ('Emax', -1), ('Emax', 5), ('capitals', 2), ('capitals', 0), ('clamp', 2), ('clamp', 1),
                ('Emin', 1.5), ('Emax', 10**20), ('clamp', True)]:
    try:
        setattr(c, name, v)
        print(name, v, 'ok', getattr(c, name))
    except Exception as e:
        print(name, v, type(e).__name__, e)
print(c)
print(decimal.Context(Emin=-5, Emax=5, capitals=0, clamp=1), decimal.Context(prec=3, Emax=5).Etiny(), decimal.Context(prec=3, Emax=5).Etop())
print(c.copy(), decimal.getcontext().Emin, decimal.getcontext().Emax, decimal.getcontext().clamp)
with decimal.localcontext(decimal.Context(prec=3, Emax=5, clamp=1)) as ctx:
    print(D('1E5') + 0, D('1.23E5') * 1, D(10) ** 5, D('1e-8') / 3, D(0) * D('1E+9'), ctx.Emax, ctx.clamp)
    print(ctx.flags[decimal.Clamped])
with decimal.localcontext() as ctx:
    ctx.prec = 3
    ctx.Emax, ctx.Emin = 9, -9
    for v in ['1', '-1', '999', '-999', '1E+9', '9.99E+9', '-9.99E+9', '1E-11', '0', '12345']:
        print(v, D(v).next_plus(), D(v).next_minus())
    print(D('1E-10') / 7, D('1E-11') * 1, D(9) * D('1E+9') if not ctx.traps[decimal.Overflow] else 'trapped')
    ctx.traps[decimal.Overflow] = False
    print(D(99) * D('1E+9'), ctx.flags[decimal.Overflow], ctx.flags[decimal.Subnormal], ctx.flags[decimal.Inexact])
    try:
        ctx.traps[decimal.Overflow] = True
        D(99) * D('1E+9')
    except decimal.Overflow as e:
        print('Overflow', type(e).__name__)
