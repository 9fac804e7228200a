# A format text CPython refuses is refused with its error even when its width or precision is large:
# the missing argument, the unknown conversion or code, the flag a kind does not take, and the
# malformed format text are told before any width is weighed.
from decimal import Decimal


def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


for f in [
    lambda: "%*d" % 0x110000,
    lambda: "%.*f" % 2**31,
    lambda: "%99999d" % (),
    lambda: "%99999z" % 1,
    lambda: "%.99999y" % 1,
    lambda: "%(a)99999d" % {},
    lambda: "%99999" % 1,
    lambda: b"%99999y" % 1,
    lambda: b"%*b" % (99999,),
    lambda: "%99999.99999b" % 1,
    lambda: format(1, "20000q"),
    lambda: format("a", "20000d"),
    lambda: format(1, "20000.5d"),
    lambda: format(1, "20000,_"),
    lambda: format(1, "z20000d"),
    lambda: format(1.5, ".20000q"),
    lambda: format(1, "20000xx"),
    lambda: format("a", "20000=s"),
    lambda: format("a", "+20000"),
    lambda: format(1.5, "20000,s"),
    lambda: format(1 + 1j, "020000"),
    lambda: format(1 + 1j, "=20000"),
    lambda: format(65, "+20000c"),
    lambda: "{:20000q}".format(1),
    lambda: f"{'a':#20000}",
    lambda: format(Decimal(1), "20000q"),
    lambda: format(Decimal(1), ".20000q"),
    lambda: format(Decimal(1), "20000,n"),
]:
    show(f)
