# decimal.Context's methods over values of every kind in a context that traps nothing, and
# their argument mistakes in the C module's wording.
import decimal
from decimal import Decimal as D, Context
c = Context(prec=5, traps=[])
vals = [D('1.23456789'), D('-0'), D('NaN'), D('Inf'), 7, D('1E+10')]
names1 = ['abs', 'canonical', 'exp', 'ln', 'log10', 'logb', 'minus', 'plus', 'next_minus', 'next_plus', 'normalize',
          'number_class', 'sqrt', 'to_eng_string', 'to_sci_string', 'to_integral_value', 'is_nan', 'is_zero', 'is_signed',
          'copy_abs', 'copy_negate', 'is_normal', 'is_subnormal', 'logical_invert', 'radix' if False else 'is_finite']
for n in names1:
    row = []
    for v in vals:
        try: row.append(str(getattr(c, n)(v)))
        except Exception as e: row.append(type(e).__name__)
    print(n, row)
names2 = ['add', 'subtract', 'multiply', 'divide', 'divide_int', 'remainder', 'remainder_near', 'divmod', 'power', 'compare',
          'compare_total', 'max', 'min', 'max_mag', 'min_mag', 'quantize', 'same_quantum', 'scaleb', 'shift', 'rotate',
          'copy_sign', 'next_toward', 'logical_and']
for n in names2:
    row = []
    for v in vals:
        for w in [D('3'), D('-2.5'), 2]:
            try: row.append(str(getattr(c, n)(v, w)))
            except Exception as e: row.append(type(e).__name__)
    print(n, row)
print(c.fma(2, 3, 4), c.power(3, 4, 5), c.Etiny(), c.Etop(), c.radix(), sorted(str(k) for k, v in c.flags.items() if v) if hasattr(c.flags, 'items') else '')
for bad in [lambda: c.add(1.5, 2), lambda: c.add('1', 2), lambda: c.sqrt(), lambda: c.power(2, 3, 4, 5), lambda: c.create_decimal(1, 2)]:
    try: print(bad())
    except Exception as e: print(type(e).__name__, e)
for bad in [lambda: c.add(1), lambda: c.add(1, 2, 3), lambda: c.add(a=1, b=2), lambda: c.sqrt(a=1), lambda: c.power(1), lambda: c.power(a=1, b=2),
            lambda: c.fma(1, 2), lambda: c.fma(a=1), lambda: c.create_decimal(num=1), lambda: c.create_decimal_from_float(), lambda: c.Etiny(1), lambda: c.copy(1),
            lambda: c.clear_flags(1), lambda: c.Etiny(x=1), lambda: c.quantize(1), lambda: c.to_sci_string(), lambda: c.is_nan(), lambda: c.power(1, b=2, a=3),
            lambda: c.power(1, 2, 3, x=1), lambda: c.power(2, b=10, modulo=7), lambda: c.create_decimal()]:
    try: print(bad())
    except Exception as e: print(type(e).__name__, e)
print(c.add.__name__, Context.add.__qualname__)
