# Context.create_decimal takes a text only without white space around it and without
# underscores; a context's prec, Emin and Emax past their ranges are ValueErrors (an
# OverflowError only past a C ssize_t), and an int subclass or bool is stored as its int.
from decimal import MAX_EMAX, MAX_PREC, MIN_EMIN, Context, InvalidOperation


def attempt(f):
    try:
        return repr(f())
    except (InvalidOperation, ValueError, OverflowError, TypeError) as e:
        return f"{type(e).__name__}: {e}"


for text in [" 1 ", "1_0", "1\n", "\u0661", "12", "nan", " nan", "1e5"]:
    print(repr(text), attempt(lambda: Context().create_decimal(text)),
          attempt(lambda: Context(traps=[]).create_decimal(text)))


def setting(name, value):
    c = Context()
    setattr(c, name, value)
    return getattr(c, name)


for name, value in [("prec", MAX_PREC), ("prec", MAX_PREC + 1), ("prec", 2**63), ("prec", 0),
                    ("prec", True), ("Emax", MAX_EMAX + 1), ("Emax", True), ("Emin", MIN_EMIN - 1),
                    ("Emin", -2**63 - 1), ("Emin", False)]:
    print(name, attempt(lambda: setting(name, value)))
print(attempt(lambda: Context(prec=MAX_PREC + 1)), attempt(lambda: Context(prec=True).prec))
