# The module's limits and flags, and its three named contexts: one object each, usable as the
# current context.
import decimal
print(decimal.MAX_PREC, decimal.MAX_EMAX, decimal.MIN_EMIN, decimal.MIN_ETINY, decimal.HAVE_THREADS, decimal.HAVE_CONTEXTVAR)
for c in (decimal.DefaultContext, decimal.BasicContext, decimal.ExtendedContext):
    print(c)
print(decimal.BasicContext is decimal.BasicContext)
print(decimal.ExtendedContext.divide(1, 0), decimal.ExtendedContext.divide(2, 3))
try: decimal.BasicContext.divide(1, 0)
except Exception as e: print(type(e).__name__, e)
decimal.setcontext(decimal.ExtendedContext)
print(decimal.Decimal(1) / 7, decimal.Decimal(0) / 0)
