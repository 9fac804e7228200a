# Decimal methods in the default context: predicates, exact copies, rounding, comparisons and
# the correctly rounded square root, exponential and logarithms.
from decimal import Decimal as D


def show(f, *args):
    try:
        print(repr(f(*args)))
    except Exception as e:
        print(type(e).__name__, e)


for text in ["2", "4.00", "0.04", "-0", "-5"]:
    show(D(text).sqrt)
for text in ["1", "2", "0", "1E-30", "-12.5", "2000000", "-Infinity"]:
    show(D(text).exp)
for text in ["2", "0.5", "1.000", "0", "-1", "1E+100000", "0.99999999999999999999999999999999"]:
    show(D(text).ln)
for text in ["100", "0.001", "2", "123", "1.1"]:
    show(D(text).log10)
show(D("1.25").quantize, D("0.1"))
show(D("1.25").quantize, D("0.1"), "ROUND_HALF_UP")
show(lambda: D("1.25").quantize(D("0.1"), rounding="ROUND_05UP"))
show(D("1.25").quantize, D("0.1"), 5)
show(D("1").quantize, D("1E-30"))
show(D("2.5").to_integral)
show(D("3.5").to_integral_value)
show(lambda: D("2.5").to_integral(rounding="ROUND_UP"))
for a, b in [("10", 3), ("11", 3), ("-7", 4), ("2.5", 1), ("10", 0)]:
    show(D(a).remainder_near, b)
for text in ["123.45", "0.00123", "0", "0.00", "Infinity"]:
    show(D(text).adjusted)
for text in ["1.5", "-0.125", "1.5E+3", "Infinity", "NaN"]:
    show(D(text).as_integer_ratio)
print(D("-1.5").copy_abs(), D("1.5").copy_negate(), D("1.5").copy_sign(D("-0")), D("-0").copy_sign(1))
print(D("100").normalize(), D("-0.00").normalize(), D("1.2345678901234567890123456789012").normalize())
show(D("1.2E+3").scaleb, 2)
show(D("1").scaleb, D("2.0"))
print(D(1).compare(2), D("NaN").compare(1), D(1).compare(D("1.00")), D(1).fma(2, 3))
for a, b in [("1", "1.0"), ("-1", "-1.0"), ("-0", "0"), ("1", "NaN"), ("NaN", "Infinity"), ("0.00", "0")]:
    print(D(a).compare_total(D(b)), end=" ")
print()
print([D(t).is_nan() for t in ["1", "NaN"]], D("NaN").is_snan(), D("-0").is_signed(), D("Infinity").is_finite())
print(D("Infinity").is_infinite(), D("0.00").is_zero(), D("Infinity").is_zero())
print(D("2.5").__floor__(), D("-2.5").__ceil__(), D("-2.7").__trunc__(), round(D("2.567"), 2), abs(D("-1.5")))
show(D(1).compare, "a")
show(D(1).compare, 1.5)
show(lambda: D(1).compare(1, foo=2))
show(D(1).fma, 2)
show(D(1).sqrt, 1)
show(D(1).adjusted, 1)
print(D(2) ** D("0.5"), D(10) ** D("1.5"), D(4) ** D("0.5"), D(0) ** D("-0.5"))
show(lambda: D(-2) ** D("0.5"))
for text in ["-1.50", "-0", "0", "Infinity", "-Infinity", "NaN", "1E+3"]:
    parts = D(text).as_tuple()
    print(parts.sign, parts.digits, parts.exponent)
