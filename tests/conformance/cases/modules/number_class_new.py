# __new__ of the number classes called on a class: Decimal.__new__ and Fraction.__new__ make a
# value of the class given when it is theirs or derives from them; another class is refused in
# each one's words (Fraction's __new__ is Python code, refused by its super() call).
from decimal import Decimal
from fractions import Fraction


class In(int):
    pass


class D(Decimal):
    pass


class F(Fraction):
    pass


cases = [
    lambda: Decimal.__new__(Decimal, "1.5"),
    lambda: Decimal.__new__(Decimal),
    lambda: Decimal.__new__(D, "2.5"),
    lambda: type(Decimal.__new__(D, "2.5")).__name__,
    lambda: Fraction.__new__(Fraction, 1, 2),
    lambda: Fraction.__new__(Fraction, "1/3"),
    lambda: Fraction.__new__(F, 1, 3),
    lambda: type(Fraction.__new__(F, 1, 3)).__name__,
    lambda: Fraction.__new__(Fraction, 1, 0),
    lambda: Decimal.__new__(Fraction, 1),
    lambda: Decimal.__new__(int, 5),
    lambda: Decimal.__new__(5),
    lambda: Fraction.__new__(Decimal, 1),
    lambda: Fraction.__new__(int, 5),
    lambda: Fraction.__new__(5),
    lambda: int.__new__(Decimal, 5),
    lambda: int.__new__(bool, 5),
    lambda: int.__new__(In, 5),
    lambda: float.__new__(int, 5),
]
for case in cases:
    try:
        print(repr(case()))
    except (TypeError, ZeroDivisionError) as e:
        print(type(e).__name__, e)
