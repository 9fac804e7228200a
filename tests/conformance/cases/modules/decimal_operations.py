# The operations of Decimal beyond arithmetic: logical, rotate and shift, max and min, logb,
# next_toward, classification, engineering text, three-argument pow, as methods and as
# methods of a Context (its precision applies and its flags record the conditions).
import decimal
from decimal import Context
from decimal import Decimal as D, Inexact
c=decimal.getcontext()
for f in [lambda: D(1100).logical_and(D(1010)), lambda: D(1100).logical_or(D(1010)), lambda: D(1100).logical_xor(D(1010)), lambda: D(1).logical_invert(), lambda: D('1e1').logical_and(1), lambda: D(2).logical_and(1), lambda: D(-1).logical_and(1), lambda: D('1'*30).logical_and(1), lambda: D('0001').logical_xor(D('1')),
 lambda: D(12345).rotate(-2), lambda: D(12345).rotate(30), lambda: D(12345).rotate(D('2.0')), lambda: D('1.2345').rotate(2), lambda: D('Inf').rotate(2), lambda: D('1'*30).rotate(1), lambda: D(12345).rotate(2.5),
 lambda: D(12345).shift(-2), lambda: D(12345).shift(28), lambda: D(12345).shift(27), lambda: D('1'*30).shift(0), lambda: D('-Inf').shift(3), lambda: D('-12e3').shift(1),
 lambda: D(5).max(D('5.0')), lambda: D('-5').max(D('-5.0')), lambda: D('-0').max(D(0)), lambda: D('1.23456789012345678901234567890').max(0), lambda: D(-7).max_mag(D(5)), lambda: D(-5).max_mag(D(5)), lambda: D(-5).min_mag(D(5)), lambda: D(1).min(D('NaN')), lambda: D('NaN').min(D('NaN2')),
 lambda: D(5).min(D('5.0')), lambda: D('-5').min(D('-5.0')), lambda: D('-0').min(D(0)), lambda: D(-5).min_mag(D('-5.0')),lambda: D('Inf').max(D('-Inf')),
 lambda: D(1).next_toward(0), lambda: D(1).next_toward(1), lambda: D('-1').next_toward(D(1)), lambda: D('1').next_toward(D('-1.0')),lambda: D('0').next_toward(D('-1')),
 lambda: D(0).logb(), lambda: D('Inf').logb(), lambda: D('-Inf').logb(), lambda: D('0.00123').logb(), lambda: D('1.5e-999999').number_class(), lambda: D('-1e-1000000').number_class(), lambda: D('-1e-1000000').is_subnormal(), lambda: D(1).is_normal(), lambda: D(0).is_normal(),
 lambda: D('1.5').same_quantum(D('2.7')), lambda: D('Inf').same_quantum(D('-Inf')), lambda: D('1.50').to_eng_string(), lambda: D('123e7').to_eng_string(), lambda: D('0.000012e-10').to_eng_string(), lambda: D('-0e5').to_eng_string(), lambda: D('0e-7').to_eng_string(), lambda: D('0e4').to_eng_string(), lambda: D('0E+1').to_eng_string(), lambda: D('1E-7').to_eng_string(),
 lambda: D(1).compare_total_mag(D(-1)), lambda: D(-2).compare_total_mag(D(1)), lambda: D(1).compare_signal(2), lambda: D(1).compare_signal(D('NaN')), lambda: D(1).radix(), lambda: D(1).canonical(), lambda: D('2.5').to_integral_exact(), lambda: c.flags[Inexact], lambda: D(1).from_float(0.25),
 lambda: [D(x).number_class() for x in ['0', '-0', 'Inf', '-Inf', 'NaN', 'sNaN', '-1', '1e-1000001']],
 lambda: [D('123456789e3').to_eng_string(), D('-1.2e-9').to_eng_string(), D('7e20').to_eng_string(), D('NaN3').to_eng_string(), D('-Inf').to_eng_string()]]:
  try: print(repr(f()))
  except Exception as e: print(type(e).__name__, e)
for f in [lambda: pow(D(-3),3,D(-5)), lambda: pow(D(3),D('2.0'),7), lambda: pow(D(3),2,D('7.5')), lambda: pow(D(2),-1,5), lambda: pow(D(10),2,D(10)**30), lambda: pow(D('NaN'),2,5), lambda: pow(3,D(2),5), lambda: pow(D(3),2,0), lambda: pow(D(0),0,5), lambda: pow(D('-0'),1,5), lambda: pow(D('3E1'),2,7), lambda: pow(D(3),2,7.0), lambda: pow(D(3), 2.0, 7), lambda: pow(D(3), 'x', 7), lambda: pow(D(7), 10**20, 13)]:
  try: print(repr(f()))
  except Exception as e: print(type(e).__name__, e)
c = Context(prec=5)

def show(label, f):
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, type(e).__name__, e)
show("flags0", lambda: (D('2.5').to_integral_exact(context=c), c.flags[decimal.Inexact], c.flags[decimal.Rounded]))
c.clear_flags()
show("flags1", lambda: (D('2.0').to_integral_exact(context=c), c.flags[decimal.Inexact], c.flags[decimal.Rounded]))
c.clear_flags()
show("flags2", lambda: (D('2.5').to_integral_value(context=c), c.flags[decimal.Inexact], c.flags[decimal.Rounded]))
names = ["canonical","copy_abs","copy_negate","is_canonical","is_finite","is_infinite","is_nan","is_qnan","is_signed","is_snan","logb","logical_invert","next_minus","next_plus","number_class","to_eng_string","is_normal","is_subnormal", "to_integral", "to_integral_exact", "sqrt", "exp"]
for n in names:
    for a in [D("-12.345678"), 10, D("1e-999999"), D("NaN"), D("-0")]:
        show(n + " " + repr(a), lambda: getattr(c, n)(a))
bnames = ["compare_signal","compare_total","compare_total_mag","copy_sign","logical_and","logical_or","logical_xor","max","max_mag","min","min_mag","next_toward","remainder_near","rotate","same_quantum","scaleb","shift", "power", "quantize"]
for n in bnames:
    for a, b in [(D("110"), 11), (D("-12.345678"), D("3")), (7, D("-2")), (D("Inf"), 1)]:
        show(n + " " + repr((a, b)), lambda: getattr(c, n)(a, b))
show("radix", lambda: c.radix())
show("power3", lambda: c.power(3, 200, 7))
show("power3k", lambda: c.power(a=3, b=4, modulo=7))
show("str op", lambda: c.max("1", 2))
show("flags", lambda: sorted(k.__name__ for k, v in c.flags.items() if v))
