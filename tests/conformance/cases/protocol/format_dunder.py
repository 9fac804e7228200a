# format(), f-strings and str.format reach a user __format__.
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


class Money:
    def __init__(self, cents):
        self.cents = cents

    def __format__(self, spec):
        if spec == "raw":
            return str(self.cents)
        return f"${self.cents / 100:{spec or '.2f'}}"

    def __repr__(self):
        return "Money()"

    def __str__(self):
        return "money"


m = Money(12345)
show(lambda: (format(m), format(m, "raw"), format(m, ".1f")))
show(lambda: (f"{m}", f"{m:raw}", f"{m:>{12}}", f"{m!r}", f"{m!s:>7}"))
show(lambda: ("{}".format(m), "{0:raw}|{0:.3f}".format(m), "{m:raw}".format(m=m)))


class Child(Money):
    pass


show(lambda: f"{Child(5):raw}")


class BadFormat:
    def __format__(self, spec):
        return 42


show(lambda: format(BadFormat()))
show(lambda: f"{BadFormat()}")


class Plain:
    def __str__(self):
        return "plain"


show(lambda: (format(Plain()), f"{Plain()}", "{}".format(Plain())))
show(lambda: format(Plain(), "10"))
show(lambda: f"{Plain():>5}")


class Raises:
    def __format__(self, spec):
        raise ValueError(f"bad spec {spec!r}")


show(lambda: f"{Raises():xyz}")
