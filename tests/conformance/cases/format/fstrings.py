# f-string fields: conversions, format parts, nested fields, the self-documenting form and __format__.
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


x, width, prec = 3.14159, 10, 3
name = "héllo"
print(f"{x:{width}.{prec}f}|{x!r:>12}|{name!a}|{name!s:*^9}|{name:.2}")
print(f"{1234567:,}|{1234567:_}|{255:#x}|{255:#010b}|{-42:+08d}|{True:6}|{True}")
print(f"{0.1 + 0.2}|{1e16}|{2.5:.0f}|{0.125:.2f}|{1e-5:g}|{123456789.0:g}|{-0.0:z}")
print(f"{1 + 2j}|{2j:10}|{1 + 2j:.2f}|{float('inf'):F}|{float('nan'):+}")
print(f"{x=}|{x = :.2f}|{name=!s}|{width*2=}")
print(f"{'abc':05}|{'abc':>5}|{'abc':^7}|{[1, 2]}|{None}|{(1,)!r:>8}")


class Money:
    def __init__(self, cents):
        self.cents = cents

    def __format__(self, spec):
        return f"${self.cents / 100:{spec or '.2f'}}"


class Plain:
    def __str__(self):
        return "plain!"


class Bad:
    def __format__(self, spec):
        return 5


print(f"{Money(1234)}|{Money(1234):.1f}|{Plain()}")
show(lambda: f"{Plain():>10}")
show(lambda: f"{Bad()}")
show(lambda: f"{None:5}")
show(lambda: f"{[]:x}")
show(lambda: f"{'a':+}")
show(lambda: f"{1.5:d}")
show(lambda: f"{10**400:f}")
show(lambda: f"{65:c}{0x1F600:c}")
show(lambda: f"{-1:c}")
show(lambda: f"{5:.2d}")
show(lambda: f"{1:,_}")
