# int(), Fraction(), Decimal(), float() and complex() of long text: CPython counts an int's
# digits against its limit of 4300 before it looks past them, Fraction() counts each part it
# reads, and digits of any script are read as ASCII ones.
from decimal import Decimal
from fractions import Fraction


def attempt(label, thunk):
    try:
        r = thunk()
        print(label, '->', repr(r) if len(repr(r)) < 80 else f'{type(r).__name__} of {len(str(r))}')
    except Exception as e:
        print(label, '->', type(e).__name__, str(e)[:160])


def float_error(text):
    try:
        return float(text)
    except ValueError as e:
        return e


long = '1' * 5000
for label, thunk in [
    ("int(4300 digits)", lambda: int('7' * 4300) % 1000),
    ("int(4301 digits)", lambda: int('1' * 4301)),
    ("int(digits then junk)", lambda: int(long + 'x')),
    ("int(digits then a non-ASCII letter)", lambda: int(long + '\xe9x')),
    ("int(digits then a space and junk)", lambda: int(long + ' x')),
    ("int(digits then a doubled underscore)", lambda: int(long + '__1')),
    ("int(digits then a trailing underscore)", lambda: int(long + '_')),
    ("int(digits with underscores)", lambda: int('1_0' * 3000)),
    ("int(base 0, leading zero)", lambda: int('0' + long, 0)),
    ("int(base 0, zeros)", lambda: int('0' * 5000, 0)),
    ("int(base 0, short leading zero)", lambda: int('0' + '1' * 50, 0)),
    ("int(base 16)", lambda: int(long, 16) % 1000),
    ("int(base 36)", lambda: int(long, 36)),
    ("int(Arabic-Indic digits)", lambda: int('\u0661' * 4301)),
    ("int(Arabic-Indic digits, short)", lambda: int('\u0661\u0662' * 20)),
    ("int(bytes digits then junk)", lambda: int(long.encode() + b'\xe9')),
    ("int(long junk)", lambda: int('1' * 300 + 'x')),
    ("Fraction(4301 digits)", lambda: Fraction('1' * 4301)),
    ("Fraction(4300 digits)", lambda: Fraction('1' * 4300).numerator % 1000),
    ("Fraction(long fractional part)", lambda: Fraction('1.' + '1' * 4301)),
    ("Fraction(long exponent)", lambda: Fraction('1e' + '1' * 4301)),
    ("Fraction(long denominator)", lambda: Fraction('1/' + '0' * 4301)),
    ("Fraction(long numerator over zero)", lambda: Fraction('1' * 4301 + '/0')),
    ("Fraction(digits then junk)", lambda: Fraction('1' * 100 + 'x')),
    ("Fraction(Arabic-Indic digits)", lambda: Fraction('\u0661' * 4301)),
    ("Fraction(Arabic-Indic decimal)", lambda: Fraction('\u0661\u0662.\u0665')),
    ("Fraction(two halves of 4000)", lambda: Fraction('1' * 4000 + '.' + '1' * 4000).denominator % 1000),
    ("Decimal(Arabic-Indic digits)", lambda: Decimal('\u0661' * 400).adjusted()),
    ("Decimal(Arabic-Indic decimal)", lambda: Decimal('\u0661\u0662.\u0665e\u0662')),
    ("Decimal(Unicode spaces)", lambda: Decimal('\xa01.5\u2003')),
    ("Decimal(underscores)", lambda: Decimal('1__0_.5_')),
    ("Decimal(leading zeros)", lambda: Decimal('0' * 10000 + '1.5')),
    ("Decimal(digits then junk)", lambda: Decimal(long + '\xe9')),
    ("float(Arabic-Indic digits)", lambda: float('\u0661\u0662.\u0665e\u0662')),
    ("float(long halfway text)", lambda: float('9007199254740993.' + '0' * 3000)),
    ("float(long halfway text, sticky)", lambda: float('9007199254740993.' + '0' * 3000 + '1')),
    ("float(long tiny text)", lambda: float('0.' + '0' * 300 + '1' * 2000)),
    ("float(long text, huge exponent)", lambda: float('1' * 2000 + 'e99999999999999')),
    ("float(long zeros, huge exponent)", lambda: float('0' * 2000 + 'e99999999999999')),
    ("float(long text, huge negative exponent)", lambda: float('1' * 2000 + 'e-99999999999999')),
    ("float(long junk)", lambda: len(str(float_error('1' * 300 + 'x')))),
    ("complex(Arabic-Indic digits)", lambda: complex('\u0661\u0662+\u0663j')),
    ("complex(long text)", lambda: complex(long + 'j')),
]:
    attempt(label, thunk)
