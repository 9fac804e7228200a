# Edge cases of the builtins: signed zeros, dict view reversal, bytes sources, keys and defaults.
print(max(3, 1, 2, key=lambda x: -x), max([1, 2], key=None, default=0), min([], key=abs, default='e'))
print(sorted([(1, 'b'), (1, 'a'), (0, 'c')], key=lambda p: p[0]), sorted([3, 1, 2], reverse=1), sorted([1, 2, 3], reverse=False))
print(round(1.5, 10**30), round(2.5, -10**30), round(12, 10**30))
print(round(1234.5678, -2), round(-0.5), round(0.5), round(1.5), round(-2.5), round(5e-324, 400), round(1e300, -299))
for v in [float('inf'), float('nan')]:
    try:
        round(v)
    except Exception as e:
        print(type(e).__name__, e)
print(sum([True, True]), sum([2**62, 2**62]), sum([1.5, 2**53]), sum([0.1, 0.2, 0.3]), sum([], 5), sum(range(10)))
print(abs(-0.0), abs(-2**63), abs(False), hex(-2**70), oct(-8), bin(0), hex(0))
print(divmod(True, 2), divmod(-7.5, -2), divmod(7, -2), divmod(0.0, 1), divmod(-1e-300, 1e300))
print(pow(2, 0.5), pow(4, -2), pow(-2, 3), pow(2, 100), pow(True, 2), pow(-1, -1, 3))
d = {1: 'a', 2: 'b'}
print(list(reversed(d.keys())), list(reversed(d.values())), list(reversed(d.items())), list(reversed(range(1, 10, 3))), list(reversed(b'ab')))
print(type(reversed(d.items())).__name__, type(reversed(range(3))).__name__, type(reversed('a')).__name__)
print(complex(2), complex(True), complex(1.5, 0), complex(-0.0, -0.0), complex('-1.5e3j'), complex(1e308, 1e308))
print(bytes(range(3)), bytes((1, 2)), bytearray(b'ab'), bytes(bytearray(b'q')), bytes(True), bytes('€', 'utf-8'), bytes('a', encoding='ascii'))
print(chr(0), repr(chr(0xD800)), ord(chr(0x10FFFF)), ascii('\x00\t\u00ff'), ascii(b'\xff'), ascii(chr(0xD800)))
print(format(1234567, ','), format(0.5, '%'), format(True), format(None), format('abc', ''), format([1]), format(1+2j, '.1f'))
print(issubclass(bool, (str, float)), issubclass(ZeroDivisionError, ArithmeticError), issubclass(int, float), issubclass(frozenset, set), issubclass(bool, bool))
print(frozenset('aab') == {'a', 'b'}, frozenset([frozenset()]), len(frozenset(range(5))), frozenset(x for x in [1]) if False else 0)
print(any(range(0)), all(range(1, 5)), any('0'), all(['', 'a']), any({0: 1}), all({1: 0}))
s = slice(1, 10, 2)
print(s == slice(1, 10, 2), s.indices(5), slice(None))
for f in [lambda: bytes('a', 'nope'), lambda: bytes(1, 'utf-8'), lambda: bytes(encoding='utf-8'), lambda: complex(1, 2, 3),
          lambda: complex(imag='1'), lambda: bytes([256]), lambda: bytes([-1]), lambda: bytes(2**70), lambda: reversed(d.keys(), 1),
          lambda: reversed(1), lambda: sorted(1), lambda: min(1, key=2), lambda: chr(0x110000), lambda: chr(1.5),
          lambda: ord(''), lambda: hex('1'), lambda: format(1, 'q'), lambda: hash({}), lambda: hash(([],)), lambda: issubclass(int),
          lambda: issubclass(int, (int, 1)), lambda: slice(1, 2, 3, 4), lambda: slice(a=1), lambda: setattr(1, 2, 3), lambda: frozenset([[]]),
          lambda: round(1.5, 2.0), lambda: pow(2, 3, 4.0), lambda: divmod(1.0, 0), lambda: divmod(1, 0), lambda: divmod(1, 0.0), lambda: divmod('a', 1)]:
    try:
        print(f())
    except Exception as e:
        print(type(e).__name__, e)
