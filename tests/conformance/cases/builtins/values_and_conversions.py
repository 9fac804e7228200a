# frozenset, bytes, bytearray, complex, chr, ord, hex/oct/bin, hash, id, callable, ascii,
# format, reversed, slice, issubclass, getattr/hasattr/setattr: results and error messages.
print(frozenset([1, 2, 2]), frozenset(), type(frozenset()))
print(bytes(3), bytes([65, 66]), bytes('hé', 'utf-8'), bytes(b'xy'), bytearray(2), bytearray([1, 255]), bytearray('ab', 'ascii'), bytes())
print(complex(), complex(1), complex(1, 2), complex('1+2j'), complex(1j, 1j), complex(real=2.5), complex(1.5, imag=-1))
print(chr(65), chr(0x1F600), ord('A'), ord('€'), ord(b'a'), hex(255), hex(-255), oct(8), bin(5), bin(-5), hex(True), hex(10**20))
print(hash(1), hash('a') == hash('a'), hash((1, 2)) == hash((1, 2)), hash(1.0) == hash(1), id(None) == id(None))
a = [1]; b = [1]
print(id(a) == id(a), id(a) != id(b), type(id(a)))
print(callable(len), callable(1), callable(lambda: 0), callable(int), callable(ValueError))
print(ascii('hé€😀'), ascii([1, 'ü']), ascii(1))
print(format(3.14159, '.2f'), format(42), format('x', '>3'), format(255, 'x'))
print(list(reversed([1, 2, 3])), list(reversed((1, 2))), list(reversed('ab')), list(reversed(range(3))), list(reversed({1: 2, 3: 4})))
print(type(reversed([1])).__name__, type(reversed((1,))).__name__)
print(slice(3), slice(1, 2), slice(1, 2, 3), [0, 1, 2, 3, 4][slice(1, None, 2)])
print(issubclass(bool, int), issubclass(int, bool), issubclass(int, (str, int)), issubclass(KeyError, LookupError))
