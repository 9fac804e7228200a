# Fractions: construction from every accepted kind, arithmetic and comparison with every
# other number kind both ways (Fraction's fallbacks included), rounding and the errors.
from fractions import Fraction as F
from decimal import Decimal
import math
for args in [(), (3,), (3, 4), (-6, 4), (6, -4), (0, 5), (1.5,), (-0.0,), ('3/4',), (' -3/4 ',), ('1.25',), ('1e-3',), ('-.5e2',),
             (Decimal('1.1'),), (F(1, 3), F(2, 3)), (True, 2), (3, 0), ('1/0',), ('x',), (float('inf'),), (float('nan'),),
             (1.5, 2), ('3', 4), (1j,), (2**100, 3**50), (Decimal('NaN'),), ('1_000/3',), ('1/-3',), ('+7',)]:
    try: print(args, repr(F(*args)))
    except Exception as e: print(args, type(e).__name__, e)
a, b = F(1, 3), F(-5, 7)
ops = [lambda x, y: x + y, lambda x, y: x - y, lambda x, y: x * y, lambda x, y: x / y, lambda x, y: x // y,
       lambda x, y: x % y, lambda x, y: divmod(x, y), lambda x, y: x ** y, lambda x, y: x < y, lambda x, y: x == y]
others = [b, 2, -3, 0.5, 1.0, True, 0, F(0), 2.5j, Decimal('1.5'), 'a', float('nan'), float('inf')]
for op in ops:
    row = []
    for o in others:
        for x, y in [(a, o), (o, a)]:
            try: row.append(repr(op(x, y)))
            except Exception as e: row.append(type(e).__name__ + ':' + str(e))
    print(row)
print(a ** 2, a ** -2, a ** F(1, 2), F(4, 9) ** F(1, 2), F(-8) ** F(1, 3) if False else '', (-a) ** 3, F(0) ** -1 if False else '')
for x in [F(7, 2), F(-7, 2), F(5, 2), F(-5, 2), F(1, 3)]:
    print(round(x), round(x, 1), round(x, -1), math.floor(x), math.ceil(x), math.trunc(x), int(x), float(x), abs(x), -x, +x, hash(x), str(x), bool(x))
print(F(3.141592653589793).limit_denominator(1000), F(3.141592653589793).limit_denominator(1), F(1, 3).limit_denominator(2))
print(F.from_float(0.1), F.from_decimal(Decimal('-1.25')), F(7, 3).as_integer_ratio(), F(7, 3).numerator, F(7, 3).denominator, F(2).is_integer() if hasattr(F, 'is_integer') else '')
for bad in [lambda: F(1, 3).limit_denominator(0), lambda: F.from_float('x'), lambda: F.from_decimal(1.5), lambda: F(1, 0.5), lambda: F('1/2', 3), lambda: F(1, 3) ** 'x', lambda: F(0) ** -1, lambda: F(1, 3) < 'a']:
    try: print(bad())
    except Exception as e: print(type(e).__name__, e)
print(f"{F(1, 3)}", format(F(1, 3)), '%s' % F(1, 3), repr(F(10, 4)), F(1, 3) == 1 / 3, F(1, 2) == 0.5, F(1, 2) == Decimal('0.5'), {F(1, 2): 1}[0.5])
print(sorted([F(1, 3), 0.3, 1, F(-1, 2), True]))
print([1] ** F(2)) if False else None
for x in ['a', [1]]:
    for y in [F(2), F(1, 2), F(-2)]:
        try: print(x ** y)
        except TypeError as e: print(e)
