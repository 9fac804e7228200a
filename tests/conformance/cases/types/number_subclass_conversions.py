# Instances of classes deriving from int, float and str that override the conversions: which
# reads of CPython's take the value as the number it is (an index, %-formatting a float, int() of
# a float) and which ask the class (math of an int's __float__, floor and trunc of the class's own).
import math
import operator

print('--- idx')
class I(int):
    def __index__(self): return 3
    def __int__(self): return 4
    def __float__(self): return 5.0
i = I(7)
for f in (lambda: operator.index(i), lambda: type(operator.index(i)).__name__, lambda: bin(i), lambda: oct(i), lambda: 'ab'[i - 6], lambda: [1] * i, lambda: (1, 2) * i,
          lambda: int(i), lambda: float(i), lambda: round(i), lambda: i.bit_length(), lambda: '%d' % i, lambda: '%x' % i, lambda: format(i, 'x'), lambda: chr(i + 90), lambda: bytes(i), lambda: list(range(10))[i:], lambda: math.factorial(i) if False else 0, lambda: divmod(i, 2), lambda: i ** 2, lambda: abs(-i), lambda: str(i), lambda: repr(i)):
    try: print(repr(f()))
    except Exception as e: print('!', type(e).__name__, e)

print('--- fl')
class F(float):
    def __float__(self): return 1.0
    def __index__(self): return 2
class I(int):
    def __float__(self): return 5.5
    def __int__(self): return 4
f = F(3.5); i = I(7)
for g in (lambda: math.floor(f), lambda: math.sqrt(f), lambda: '%f' % f, lambda: '%d' % f, lambda: float(f), lambda: int(f), lambda: round(f), lambda: f'{f}', lambda: f + 1,
          lambda: math.sqrt(i), lambda: float(i), lambda: '%f' % i, lambda: '%.1f' % i, lambda: i / 2, lambda: math.floor(i), lambda: complex(i), lambda: int(i), lambda: type(int(i)).__name__):
    try: print(repr(g()))
    except Exception as e: print('!', type(e).__name__, e)

print('--- fl2')
class I(int):
    def __floor__(self): return "fl"
    def __trunc__(self): return "tr"
class F(float):
    def __ceil__(self): return "ce"
class S(str): pass
for f in (lambda: math.floor(I(3)), lambda: math.trunc(I(3)), lambda: math.ceil(I(3)), lambda: math.ceil(F(2.5)), lambda: math.floor(F(2.5)), lambda: math.trunc(S("a")), lambda: int(I(3)), lambda: round(F(2.5))):
    try: print(repr(f()))
    except Exception as e: print(type(e).__name__, e)

print('--- s')
class S(str): pass
for f in (lambda: math.sqrt(S("x")), lambda: math.floor(S("x")), lambda: float(S("1.5")), lambda: int(S("12"))):
    try: print(f())
    except Exception as e: print(type(e).__name__, e)
