# Decimal, Fraction and Context are classes: type() gives them, isinstance and issubclass take
# them, their methods read through the class are unbound, and classes derive from them (their
# arithmetic gives the base class, their class methods an instance of the derived one).
import decimal, fractions
from decimal import Decimal, Context
from fractions import Fraction


def show(label, f):
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, type(e).__name__, e)


class D(Decimal):
    def double(self):
        return self * 2


class F(Fraction):
    pass


class C(Context):
    pass


x = D("2.5")
for label, f in [
    ("type", lambda: (type(Decimal(1)) is Decimal, type(Fraction(1)) is Fraction)),
    ("context type", lambda: (type(decimal.getcontext()) is Context, isinstance(C(), Context))),
    ("reprs", lambda: (repr(Decimal), repr(Fraction), repr(Context), Decimal.__module__)),
    ("type called", lambda: (type(Decimal(1))("3.5"), type(Fraction(1))(1, 2))),
    ("subclass", lambda: (x, str(x), format(x, ".3f"), f"{x:>6}", type(x).__name__)),
    ("results", lambda: [type(r).__name__ for r in (x + 1, 1 + x, -x, x.sqrt(), x.double())]),
    ("checks", lambda: (isinstance(x, Decimal), issubclass(D, Decimal), x == Decimal("2.5"))),
    ("hash", lambda: hash(x) == hash(Decimal("2.5"))),
    ("numbers", lambda: (int(x), float(x), round(x), x.quantize(Decimal("0.1")))),
    ("fraction subclass", lambda: (F(1, 3), str(F(1, 3)), F(2, 4).numerator, type(F(1, 3) + F(1, 3)).__name__)),
    ("class methods", lambda: (D.from_float(0.5), type(D.from_float(0.5)).__name__,
                               type(F.from_float(0.5)).__name__, type(F.from_decimal(Decimal(1))).__name__)),
    ("unbound", lambda: (Decimal.sqrt(Decimal(4)), Decimal.adjusted(x), Fraction.limit_denominator(Fraction(22, 7), 3))),
    ("unbound wrong", lambda: Decimal.sqrt(4)),
    ("context subclass", lambda: (C(prec=5).prec, C(prec=5).add(1, Decimal("1.23456")))),
    ("context subclass current", lambda: (decimal.setcontext(C(prec=3)), Decimal(1) / 3)),
]:
    show(label, f)
