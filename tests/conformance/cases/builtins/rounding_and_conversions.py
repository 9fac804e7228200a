# round() in every form; int(), float(), complex() of text; to_bytes, from_bytes, fromhex, hex.
from fractions import Fraction
from decimal import Decimal
def show(label, f):
    try:
        r = f()
        print(label, type(r).__name__, repr(r))
    except Exception as e:
        print(label, type(e).__name__, e)
for x in [2.5, 3.5, -2.5, -0.5, 0.5, 1.5, 2.675, 0.125, 0.375, -0.001, 1234.5, 15.0, 5.0, -7.0, 1e300, 1e-300, float('nan'), float('inf'), -float('inf'), 123456789.123456789]:
    for n in [None, 0, 1, 2, -1, -2, -400, 400, 100000, -2**63, 2**63]:
        show(f"round({x!r},{n})", lambda: round(x) if n is None else round(x, n))
for x in [15, 25, -25, 5, 123, 7, True, 9223372036854775807, 10**30 + 5 * 10**9, -10**30, 0]:
    for n in [None, -1, -2, -10, -19, -30, 3]:
        show(f"round({x!r},{n})", lambda: round(x) if n is None else round(x, n))
for x in [Fraction(7, 2), Fraction(-5, 2), Fraction(1, 3), Fraction(250), Fraction(5, 2), Fraction(1, 4)]:
    for n in [None, 0, 1, 2, -1, -2]:
        show(f"round({x!r},{n})", lambda: round(x) if n is None else round(x, n))
for x in [Decimal('2.675'), Decimal('2.5'), Decimal('1.5'), Decimal('12345'), Decimal('-0.5'), Decimal('NaN'), Decimal('Infinity')]:
    for n in [None, 0, 2, 3, -2]:
        show(f"round({x!r},{n})", lambda: round(x) if n is None else round(x, n))
show("round 1.5 2.0", lambda: round(1.5, 2.0)); show("round 'a'", lambda: round('a')); show("round None nd", lambda: round(2.5, None))
for s, b in [(' -0x1F ', 16), ('0b101', 0), ('1_000', 10), ('0_0', 0), ('010', 10), ('010', 0), ('--5', 10), ('+-5', 10), ('1__0', 10), ('0x-5', 16),
             ('0x_1f', 16), ('0x_1f', 0), ('_1', 0), ('1_', 0), ('', 0), ('z', 36), ('Z', 36), ('9' * 20, 10), ('0b1', 16), ('12', 37), ('12', 1), ('12', -1),
             ('\u0663', 10), ('  +7  ', 10), ('0o17', 8), ('0O17', 0), ('00', 0), ('0x', 16), ('1e5', 10), (' ', 10), ('1 0', 10), ('٣٤', 0)]:
    show(f"int({s!r},{b})", lambda: int(s, b))
show("int bytes", lambda: int(b'12')); show("int b base", lambda: int(b'ff', 16)); show("int 12 base", lambda: int(12, 10))
show("int float str", lambda: int('1.5')); show("int inf", lambda: int(float('inf'))); show("int nan", lambda: int(float('nan')))
show("int 1e20", lambda: int(1e20)); show("int -2.9", lambda: int(-2.9))
for s in ['1.5', ' 1e5 ', 'inf', '-Infinity', 'nan', '1_000.5', '1__0', '0x10', '', '1e', '.5', '5.', 'infinit', '+-1', '١.٥']:
    show(f"float({s!r})", lambda: float(s))
for s in ['1+2j', '-1-2j', '(3j)', '1e5j', '1e+5j', 'j', '-j', '2', '1+-2j', '1_0j', '( 1+2j )', '1 + 2j', '', '()', 'inf+nanj', '1+2J', '1e-3-4.5e2j', '+j', '(1+2j']:
    show(f"complex({s!r})", lambda: complex(s))
show("complex 2args", lambda: complex(1, 2)); show("complex str2", lambda: complex('1', 2)); show("complex(1j,1j)", lambda: complex(1j, 1j))
for v, a, k in [(255, (2, 'big'), {}), (-1, (2, 'little'), {'signed': True}), (256, (1, 'big'), {}), (-1, (1, 'big'), {}), (0, (0, 'big'), {}),
                (1, (0, 'big'), {}), (-128, (1, 'big'), {'signed': True}), (128, (1, 'big'), {'signed': True}), (5, (), {}), (5, (2,), {}),
                (5, (2, 'middle'), {}), (5, (2, 5), {}), (5, (-1,), {}), (5, (True,), {}), (5, (2.0,), {}), (2**70, (10, 'little'), {}), (5, (), {'byteorder': 'little', 'length': 3})]:
    show(f"to_bytes{v, a, k}", lambda: v.to_bytes(*a, **k))
for a, k in [((b'\x00\x01',), {}), (([255, 255], 'little'), {'signed': True}), ((b'',), {}), ((bytearray(b'a'),), {}), (([256],), {}), (([-1],), {}),
             (([1.0],), {}), ((b'\xff', 'big'), {'signed': True}), (((1, 2),), {}), (("ab",), {}), ((), {}), ((b'\x01\x00', 'little'), {}), ((memoryview(b'\x02'),), {}), ((iter([1, 2]),), {}), ((5,), {})]:
    show(f"from_bytes{len(a), k}", lambda: int.from_bytes(*a, **k))
for s in ['de ad\nbe ef', 'abc', 'zz', '0 1', '01 02', ' 01', '01 ', '', 'ÿÿ', '0\x0b1', 'AB\tcd']:
    show(f"fromhex({s!r})", lambda: bytes.fromhex(s)); show(f"bafromhex({s!r})", lambda: bytearray.fromhex(s))
show("fromhex 1", lambda: bytes.fromhex(1))
for s in ['0x1.8p1', '-0X.8', ' inf ', '1p', '0x', '0x1p-1074', '0x1p-1075', '0x1.fffffffffffffp1023', '0x1p1024', '0x.', 'nan', '-nan', '0x1.0000000000000801p0', '1.', 'a', '0x1p+2', '0xap', '-0x0p0', 'infinity', '+0x1.p1', '0x1p-1080', '0x3p-1076']:
    show(f"float.fromhex({s!r})", lambda: float.fromhex(s))
show("fromhex int", lambda: float.fromhex(1))
for x in [3.0, -0.5, 0.1, 1e300, 5e-324, float('inf'), float('nan'), -0.0, 0.0]:
    show(f"hex({x!r})", lambda: x.hex())
for v in [[1, True, 255], [256], [1.0], [-1], [2**70]]:
    show(f"bytes({v})", lambda: bytes(v)); show(f"bytearray({v})", lambda: bytearray(v))
