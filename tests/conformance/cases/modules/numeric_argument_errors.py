# Argument mistakes in the numeric modules and their methods: each parser's own wording
# (the C decimal module names no function, Python-written methods count their receiver).
import decimal
import fractions
import random
from decimal import Decimal, getcontext, localcontext, setcontext
from fractions import Fraction

D, F = Decimal(1), Fraction(1, 3)
calls = [
    lambda: D.compare(1, 2, 3), lambda: D.compare(), lambda: D.compare(1, foo=2),
    lambda: D.compare(1, other=2), lambda: D.compare(1, 2, context=None),
    lambda: D.adjusted(1), lambda: D.adjusted(x=1), lambda: D.is_nan(1), lambda: D.radix(1),
    lambda: D.quantize(), lambda: D.exp(1, 2), lambda: D.to_integral(1, 2, 3),
    lambda: D.__round__(1, 2), lambda: D.__round__(x=1), lambda: D.__round__(1.5),
    lambda: round(D, 2), lambda: D.__round__(True),
    lambda: Decimal(1, 2, 3), lambda: Decimal(value=1, x=2), lambda: Decimal(1, context=1),
    lambda: Decimal.from_float(), lambda: Decimal.from_float(1, 2), lambda: Decimal.from_float(x=1),
    lambda: getcontext(1), lambda: getcontext(x=1), lambda: setcontext(), lambda: setcontext(x=1),
    lambda: setcontext(1), lambda: localcontext(1, 2), lambda: localcontext(foo=1),
    lambda: localcontext(None, 2, 3), lambda: localcontext(prec=0),
    lambda: F.as_integer_ratio(1), lambda: F.as_integer_ratio(x=1),
    lambda: F.limit_denominator(1, 2), lambda: F.limit_denominator(max_denominator=2),
    lambda: F.limit_denominator(foo=2), lambda: F.__round__(ndigits=2), lambda: F.__round__(1, 2),
    lambda: F.__abs__(1), lambda: F.__floor__(1), lambda: F.__float__(1),
    lambda: Fraction(1, 2, 3), lambda: Fraction(numerator=1, denominator=2, x=3),
    lambda: Fraction(numerator=3, denominator=6), lambda: Fraction.from_float(),
    lambda: Fraction.from_decimal(), lambda: Fraction.from_float(f=0.5),
    lambda: Fraction.from_float(1.5j),
    lambda: random.random(1), lambda: random.getrandbits(), lambda: random.getrandbits(k=3),
    lambda: random.getrandbits(1.0), lambda: random.randrange(), lambda: random.randrange(1, 2, 3, 4),
    lambda: random.randrange(start=3), lambda: random.randint(1), lambda: random.seed(1, 2, 3, 4),
    lambda: random.seed(a=3, b=4), lambda: random.choice(), lambda: random.shuffle(),
    lambda: random.sample([1, 2]), lambda: random.sample([1, 2], 1, [1, 1]),
    lambda: random.uniform(1), lambda: random.uniform('a', 1), lambda: random.gauss('a'),
    lambda: random.gauss(1, 'b'), lambda: random.gauss(sigma=None),
    lambda: random.getstate(1), lambda: random.setstate(),
]
for call in calls:
    random.seed(5)
    try:
        print(repr(call()))
    except Exception as e:
        print(type(e).__name__, e)
random.seed(3)
print(random.uniform(Fraction(1), Fraction(2)), random.gauss(Fraction(1), 2))
print(random.gauss(mu=Decimal(0), sigma=1) if False else random.gauss(1, True))
