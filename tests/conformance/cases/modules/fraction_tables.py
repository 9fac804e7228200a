# Fractions from texts (underscores, blanks, digits of any script), pairs, floats, Decimals and
# wrong kinds; limit_denominator, rounding, and arithmetic and comparison mixed with ints,
# floats, complex numbers, Decimals and other kinds, with their errors.
from fractions import Fraction as F
from decimal import Decimal as D
import math
def show(label, f):
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, "EXC", type(e).__name__, e)
for s in [" 3/4 ", "3 /4", "3/ 4", "1_000/3", "1__0", "_1", "1_", "1/_2", "+3/4", "3/+4", "-1/-2", ".5", "5.", ".", "e5", "1e", "1e+", "1.2.3", "inf", "nan", "", "  -1.5e-3\n", "1E2", "1e-2_0", "1_0e1_0", "0x10", "١٢/٣", "3/0", "0/5", "-0", "1/2/3", "1.5/2", "\t7\t"]:
    show(repr(s), lambda: F(s))
for a in [(1, 0), (0, -5), (3, -6), (1.5, 2), (1, 2.0), (F(1, 2), F(3, 4)), (D('1.5'), 1), (1, D('0.5')), (True, 2), ("1", 2), (2**100, 3**50), (1, 2, 3)]:
    show(repr(a), lambda: F(*a))
for x in [0.1, -0.0, 1e300, 5e-324, float('nan'), float('inf'), float('-inf'), D('1.25'), D('-0'), D('1.2E+3'), D('NaN'), D('Inf'), D('sNaN'), 3, True, "1/2", None, [1], 1j]:
    show("one " + repr(x), lambda: F(x))
    show("ff " + repr(x), lambda: F.from_float(x))
    show("fd " + repr(x), lambda: F.from_decimal(x))
f = F(355, 113)
for b in [1, 2, 7, 100, 113, 1000, 0, -1, 1.5, 10**30]:
    show("ld " + repr(b), lambda: f.limit_denominator(b))
show("ld default", lambda: F(math.pi).limit_denominator())
show("ld neg", lambda: F(-355, 113).limit_denominator(10))
for x in [F(7, 2), F(5, 2), F(-5, 2), F(-7, 2), F(1, 3), F(2, 3), F(-1, 2)]:
    show("round " + str(x), lambda: (round(x), round(x, 0), round(x, 1), round(x, -1), math.floor(x), math.ceil(x), math.trunc(x), int(x)))
show("round type", lambda: type(round(F(7,2), 1)).__name__)
a = F(1, 3)
for other in [2, 0.5, 1j, D('0.5'), F(1, 6), True, "x", None, 2**10, float('inf'), float('nan')]:
    for op in ['+', '-', '*', '/', '//', '%', '**', '<', '==', '>=']:
        show(f"{op} {other!r}", lambda: eval(f"a {op} other") if False else {'+': lambda: a + other, '-': lambda: other - a, '*': lambda: a * other, '/': lambda: other / a, '//': lambda: a // other, '%': lambda: other % a, '**': lambda: a ** other, '<': lambda: a < other, '==': lambda: a == other, '>=': lambda: other >= a}[op]())
show("div0", lambda: F(1, 2) / 0)
show("div0f", lambda: F(1, 2) / F(0))
show("mod0", lambda: F(1, 2) % 0)
show("pow neg zero", lambda: F(0) ** -1)
show("pow frac", lambda: F(4, 9) ** F(1, 2))
show("pow frac neg", lambda: F(-4, 9) ** F(1, 2))
show("pow big", lambda: F(2, 3) ** 100)
show("pow float", lambda: 2 ** F(1, 2))
show("rpow", lambda: 8 ** F(1, 3))
show("rpow frac int", lambda: 4 ** F(2))
show("divmod", lambda: divmod(F(7, 2), 2))
show("divmod f", lambda: divmod(F(7, 2), 0.5))
show("divmod neg", lambda: divmod(F(-7, 2), F(2, 3)))
show("hash", lambda: [hash(F(x, y)) for x, y in [(1, 3), (-1, 3), (2**100, 3), (1, 2**61 - 1), (5, 1), (-1, 1), (1, 10**20)]])
show("hash eq", lambda: hash(F(1, 2)) == hash(0.5) == hash(D('0.5')))
show("attrs", lambda: (F(3, 4).numerator, F(3, 4).denominator, F(3, 4).real, F(3, 4).imag))
show("air", lambda: F(-6, 8).as_integer_ratio())
show("is_integer", lambda: (F(4, 2).is_integer(), F(1, 2).is_integer()))
show("bool", lambda: (bool(F(0)), bool(F(1, 9))))
show("str", lambda: (str(F(-6, 8)), str(F(4, 2)), repr(F(-6, 8))))
show("float", lambda: (float(F(1, 3)), float(F(10**400, 10**399)), float(F(1, 10**400))))
show("complex", lambda: complex(F(1, 2)))
show("format", lambda: format(F(1, 3)))
show("format2", lambda: format(F(1, 3), "10"))
show("f-str", lambda: f"{F(1, 3)}")
show("percent", lambda: "%.3f %d %s" % (F(1, 3), F(7, 2), F(7, 2)))
show("sorted", lambda: sorted([F(1, 3), 0.3, D('0.31'), 1, F(-1, 2)]))
show("max", lambda: max(F(1, 3), 0.3))
show("sum", lambda: sum([F(1, 3), F(1, 6), 1]))
show("cmp complex", lambda: F(1, 2) == complex(0.5, 0))
show("cmp complex2", lambda: F(1, 2) < 1j)
show("abs neg", lambda: (abs(F(-1, 2)), -F(1, 2), +F(1, 2)))
show("copy", lambda: __import__('copy').copy(F(1, 2)))
show("math", lambda: (math.sqrt(F(1, 4)), math.isclose(F(1, 3), 1/3), math.floor(F(-1, 3)), math.fsum([F(1, 3)]*3)))
show("float huge", lambda: float(F(10**400, 3)))
show("int big", lambda: int(F(10**30 + 1, 7)))
show("dec+frac", lambda: D(1) + F(1, 2))
show("dec<frac", lambda: D('0.5') < F(2, 3))
show("frac==dec", lambda: F(1, 2) == D('0.5'))
