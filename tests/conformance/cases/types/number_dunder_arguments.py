# Explicit dunder calls on Decimal (C slot wrappers and methods) and Fraction (Python methods):
# their argument mistakes are worded as CPython words them, and the extra methods exist.
from decimal import Decimal
from fractions import Fraction


def show(call):
    try:
        print(repr(call()))
    except Exception as e:
        print(type(e).__name__, e)


d, f = Decimal("1.5"), Fraction(1, 2)
for call in [
    lambda: d.__add__(), lambda: d.__add__(1, 2), lambda: d.__neg__(1),
    lambda: d.__abs__(1), lambda: d.__float__(1), lambda: d.__int__(1), lambda: d.__abs__(x=1),
    lambda: d.__floor__(1), lambda: d.__round__(1, 2),
    lambda: d.__pow__(), lambda: d.__pow__(2, 3, 4), lambda: d.__rpow__(),
    lambda: d.__pow__(2, 5), lambda: Decimal(2).__rpow__(3, 5), lambda: d.__pow__(2, None),
    lambda: (1.5).__pow__(), lambda: (1.5).__pow__(2, 5), lambda: (2j).__pow__(2, 5),
    lambda: (1.5).__rpow__(2, None), lambda: (2).__rpow__(),
    lambda: d.__format__(), lambda: d.__format__(">6"), lambda: d.__format__(">6", 1, 2),
    lambda: d.__format__(">6", None), lambda: d.__format__(5),
    lambda: d.__copy__(), lambda: d.__copy__(1), lambda: d.__deepcopy__({}),
    lambda: d.__deepcopy__(), lambda: d.__complex__(), lambda: d.__complex__(1),
    lambda: d.__reduce__(),
    lambda: f.__add__(), lambda: f.__add__(1, 2), lambda: f.__add__(b=1),
    lambda: f.__radd__(), lambda: f.__radd__(b=1), lambda: f.__radd__(a=2),
    lambda: f.__sub__(1.5), lambda: f.__mul__(1j), lambda: f.__truediv__(Decimal(1)),
    lambda: f.__floordiv__(), lambda: f.__mod__(1, 2), lambda: f.__divmod__(),
    lambda: f.__divmod__(Fraction(1, 3)), lambda: f.__rdivmod__(3),
    lambda: f.__pow__(), lambda: f.__pow__(2), lambda: f.__pow__(2, 3), lambda: f.__rpow__(),
    lambda: f.__rpow__(4), lambda: f.__eq__(), lambda: f.__eq__(b=0.5), lambda: f.__lt__(),
    lambda: f.__ge__(1, 2), lambda: f.__ne__(), lambda: f.__neg__(1), lambda: f.__pos__(1),
    lambda: f.__abs__(1), lambda: f.__bool__(1), lambda: f.__hash__(1), lambda: f.__repr__(1),
    lambda: f.__str__(1), lambda: f.__round__(1, 2), lambda: f.__floor__(1),
    lambda: f.__int__(), lambda: Fraction(7, 2).__int__(lambda v: v * 10), lambda: f.__int__(1),
    lambda: f.__format__(), lambda: f.__format__(""), lambda: f.__format__(">5"),
    lambda: f.__format__(5), lambda: f.__copy__(), lambda: f.__copy__(1),
    lambda: f.__deepcopy__({}), lambda: f.__deepcopy__(), lambda: f.__reduce__(),
    lambda: f.__complex__(), lambda: f.__complex__(1), lambda: f.from_float(0.25),
    lambda: f.from_decimal(d), lambda: f.from_float("x"),
]:
    show(call)
