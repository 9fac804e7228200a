# Decimal over tables: the operators with every operand kind both ways in a context that traps
# nothing, the methods over normal, special and extreme values, rounding, formats, the
# constructors' accepted and refused forms.
import decimal
from decimal import Decimal as D, Context, localcontext, getcontext
from fractions import Fraction
vals = [D('0'), D('-0'), D('1.50'), D('-2.5'), D('1E+3'), D('123456789012345678901234567890.5'), D('1E-30'),
        D('Inf'), D('-Inf'), D('NaN'), D('-NaN5'), D('sNaN2'), D('9.99E+99'), D('1E-999999')]
ops = {'+': lambda x, y: x + y, '-': lambda x, y: x - y, '*': lambda x, y: x * y, '/': lambda x, y: x / y,
       '//': lambda x, y: x // y, '%': lambda x, y: x % y, '**': lambda x, y: x ** y,
       '<': lambda x, y: x < y, '==': lambda x, y: x == y, 'divmod': divmod}
others = [D('3'), D('-0.7'), D('0'), D('Inf'), D('NaN'), 2, -1, True, 1.5, Fraction(1, 2), 'x']
with localcontext(Context(prec=12, traps=[])) as ctx:
    for name, op in ops.items():
        for x in vals[:11]:
            row = []
            for y in others:
                try: row.append(str(op(x, y)))
                except Exception as e: row.append(type(e).__name__)
            print(name, x, row)
    print(sorted(str(s) for s, v in ctx.flags.items() if v) if hasattr(ctx.flags, 'items') else '')
unary = ['sqrt', 'exp', 'ln', 'log10', 'logb', 'normalize', 'to_integral_value', 'to_integral_exact', 'next_plus',
         'next_minus', 'copy_abs', 'copy_negate', 'is_normal', 'is_subnormal', 'number_class', 'adjusted',
         'to_eng_string', 'as_integer_ratio', 'as_tuple', 'is_canonical', 'logical_invert', '__float__', '__int__',
         '__round__', '__trunc__', '__floor__', '__ceil__', '__neg__', '__pos__', '__abs__']
for name in unary:
    row = []
    for x in vals:
        try: row.append(str(getattr(x, name)()))
        except Exception as e: row.append(type(e).__name__ + ':' + str(e)[:60])
    print(name, row)
binary = ['compare', 'compare_signal', 'compare_total', 'compare_total_mag', 'max', 'min', 'max_mag', 'min_mag',
          'next_toward', 'quantize', 'rem_near' if False else 'remainder_near', 'same_quantum', 'scaleb', 'shift', 'rotate',
          'copy_sign', 'logical_and', 'logical_or', 'logical_xor', 'fma' if False else 'quantize']
for name in binary:
    row = []
    for x in vals[:8]:
        for y in [D('2'), D('-1.5'), D('NaN'), D('1E-2'), 7]:
            try: row.append(str(getattr(x, name)(y)))
            except Exception as e: row.append(type(e).__name__)
    print(name, row)
for x in [D('1.2345'), D('-1.5'), D('2.5'), D('1E+5'), D('NaN'), D('Inf')]:
    for n in [0, 1, -1, 3]:
        try: print(x, n, round(x, n))
        except Exception as e: print(x, n, type(e).__name__)
for f in ['', '.2f', '10.3e', '+,.2f', '%', '.3g', '>12', '_', 'e', 'G', '.0f', '#.0f', '012.4', '-^15.3']:
    row = []
    for x in [D('1234.5678'), D('-0.00012'), D('0'), D('-0'), D('Inf'), D('NaN'), D('1E+20')]:
        try: row.append(format(x, f))
        except Exception as e: row.append(type(e).__name__)
    print(repr(f), row)
print(D(0.1), D(-0.0), D(2**70), D('  12  '), D('1_000'), D(' -sNaN007'), D((0, (1, 2), -1)), D([1, (0,), 'F']))
for bad in ['1.2.3', '', ' ', '1e', 'e5', 'Infinit', '0x10', '1__0', None, 1j, [1], (2, (1,), 0), (0, (10,), 0), (0, (1,), 'x')]:
    try: print(repr(D(bad)))
    except Exception as e: print(repr(bad), type(e).__name__, e)
print(D('1.30') == D('1.3'), hash(D('1.30')) == hash(D('1.3')), hash(D('0.5')) == hash(0.5), D(1) == 1.0, D('0.1') == 0.1, D(1) == Fraction(1))
print([hash(x) for x in vals if not x.is_nan()])
