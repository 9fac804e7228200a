# struct against CPython: formats, sizes, alignment, ranges and error texts.
import struct
def show(label, f):
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, type(e).__name__, e)
for label, f in [
    ("pack", lambda: struct.pack('<hHiIqQ', -1, 2, -3, 4, -5, 6)),
    ("native align", lambda: struct.pack('bi', 1, 2)),
    ("calcsize", lambda: [struct.calcsize(x) for x in ['bi', '@bi', '=bi', 'ib', 'iq', '3s', '2xh', 'P', 'n', 'e', '?', '0i', 'hi0q']]),
    ("floats", lambda: struct.pack('>fde', 1.5, -2.25, 0.5)),
    ("unpack floats", lambda: struct.unpack('>fde', struct.pack('>fde', 1.1, 2.2, 3.3))),
    ("s p", lambda: struct.pack('3s5p', b'abcdef', b'xy')),
    ("unpack p", lambda: struct.unpack('5p', b'\x02xyzz')),
    ("bool", lambda: struct.unpack('??', b'\x00\x05')),
    ("char", lambda: struct.pack('cc', b'a', b'b')),
    ("char bad", lambda: struct.pack('c', b'ab')),
    ("range", lambda: struct.pack('b', 200)),
    ("range B", lambda: struct.pack('B', -1)),
    ("range h", lambda: struct.pack('>h', 40000)),
    ("range Q", lambda: struct.pack('Q', -1)),
    ("bad type", lambda: struct.pack('i', 'x')),
    ("float for int", lambda: struct.pack('i', 1.5)),
    ("count", lambda: struct.pack('ii', 1)),
    ("count2", lambda: struct.pack('i', 1, 2)),
    ("unpack size", lambda: struct.unpack('i', b'abc')),
    ("unpack_from", lambda: struct.unpack_from('<h', b'\x00\x01\x02', 1)),
    ("unpack_from bad", lambda: struct.unpack_from('<i', b'\x00\x01\x02', 1)),
    ("iter_unpack", lambda: list(struct.iter_unpack('<h', b'\x01\x00\x02\x00'))),
    ("iter_unpack bad", lambda: list(struct.iter_unpack('<h', b'\x01\x00\x02'))),
    ("pack_into", lambda: (lambda b: (struct.pack_into('<h', b, 1, 258), bytes(b)))(bytearray(4))),
    ("pack_into bad", lambda: struct.pack_into('<i', bytearray(4), 2, 1)),
    ("Struct", lambda: (struct.Struct('<ih').size, struct.Struct('<ih').format, struct.Struct('<ih').pack(1, 2), struct.Struct('<ih').unpack(b'\x01\x00\x00\x00\x02\x00'))),
    ("bad fmt", lambda: struct.pack('y', 1)),
    ("bad fmt2", lambda: struct.calcsize('<P')),
    ("repeat", lambda: struct.pack('<3h', 1, 2, 3)),
    ("ws", lambda: struct.calcsize('< i h')),
    ("error class", lambda: issubclass(struct.error, Exception)),
    ("inf e", lambda: struct.pack('<e', 1e10)),
    ("nan", lambda: struct.unpack('<d', struct.pack('<d', float('nan')))),
    ("index", lambda: struct.pack('<i', True)),
    ("big q", lambda: struct.pack('<q', 2**63)),
    ("unpack bytearray", lambda: struct.unpack('<h', bytearray(b'\x01\x00'))),
    ("unpack memoryview", lambda: struct.unpack('<h', memoryview(b'\x01\x00'))),
    ("neg offset", lambda: struct.unpack_from('<h', b'\x01\x00\x02\x00', -2)),
    ("pad", lambda: struct.pack('<bxxh', 1, 2)),
    ("Struct iter", lambda: list(struct.Struct('<b').iter_unpack(b'\x01\x02'))),
    ("f overflow", lambda: struct.pack('<f', 1e300)),
    ("s str", lambda: struct.pack('3s', 'abc')),
]:
    show(label, f)
