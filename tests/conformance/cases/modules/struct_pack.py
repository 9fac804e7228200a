# struct: formats, sizes, alignment, byte orders, every code, and the errors of each.
import struct


def show(f):
    try:
        print(repr(f()))
    except (struct.error, TypeError, OverflowError) as e:
        print(type(e).__name__, e)


for fmt in ["@bi", "<bi", "@L", "<L", "b0q", "", "3s2p?x", "=hhl", "!e d", "nNP", "4xi", "c\ti"]:
    print(fmt, struct.calcsize(fmt))
for fmt in ["3", "3 i", "e3", "<n", "<P", "y", "99999999999999999999i"]:
    show(lambda: struct.calcsize(fmt))
for mode in ["", "<", ">"]:
    for code in "bBhHiIlLqQ":
        for v in [-1, 200, -(1 << 31) - 1, 1 << 32, 1 << 63, 1 << 64]:
            show(lambda: struct.pack(mode + code, v))
print(struct.pack(">h", 1), struct.pack("<h", 1), struct.pack("3s", b"ab"), struct.pack("1s", b"ab"), struct.pack("5p", b"abcdefgh"))
print(struct.pack("<Q", 2**64 - 1), struct.unpack("<Q", b"\xff" * 8), struct.unpack("<q", b"\xff" * 8), struct.pack("?c", [], b"z"))
print(struct.pack("<e", 65504.0), struct.pack(">e", 1.5), struct.pack("<e", 2**-24), struct.unpack("<e", b"\x00\x7c"), struct.unpack(">e", b"\x3c\x01"))
print(struct.pack("f", 1e300), struct.pack("<d", -0.0), struct.unpack("<f", struct.pack("<f", 0.1)), struct.pack("<i", True))
print(struct.unpack("5p3s?c", b"\x03abcdxyz\x02z"), struct.unpack("<hxi", b"\x01\x00\x00\x02\x00\x00\x00"), struct.unpack("x", b"a"))
print(struct.unpack("i", memoryview(b"abcd")), struct.unpack("@bi", bytes(range(8))), struct.unpack("!H", bytearray(b"\x01\x02")))
for args in [("b", 1.5), ("b", "x"), ("<f", 1e39), ("e", 1e6), ("<f", 1 << 2000), ("c", "a"), ("c", b"ab"), ("c", bytearray(b"a")),
             ("s", "a"), ("p", 1), ("ii", 1), ("i",), ("d", 2**70)]:
    show(lambda: struct.pack(*args))
show(lambda: struct.pack())
show(lambda: struct.unpack("i", b"abc"))
show(lambda: struct.unpack("i", "abcd"))
show(lambda: struct.unpack_from("i", b"abc", 1))
show(lambda: struct.unpack_from("i", b"abcdef", -2))
show(lambda: struct.unpack_from("i", b"abcdef", -9))
show(lambda: struct.unpack_from("<i", b"abcdefgh", offset=2))
show(lambda: struct.unpack_from("<h", b"abcdef", -2))
ba = bytearray(6)
show(lambda: struct.pack_into("<h", ba, 1, 258))
show(lambda: struct.pack_into("<i", ba, 4, 1))
show(lambda: struct.pack_into("<i", b"abcdef", 0, 1))
show(lambda: struct.pack_into("<h", ba, -2, 1))
show(lambda: struct.pack_into("<h", ba, -9, 1))
print(ba)
print(list(struct.iter_unpack("<h", b"\x01\x00\x02\x00")), list(struct.iter_unpack("<h", b"")))
show(lambda: struct.iter_unpack("", b""))
show(lambda: struct.iter_unpack("i", b"abc"))
s = struct.Struct("<hi")
print(s.format, s.size, s.pack(1, 2), s.unpack(s.pack(1, 2)), s.unpack_from(b"xx" + s.pack(3, 4), 2), list(s.iter_unpack(s.pack(5, 6) * 2)))
s.pack_into(ba, 0, 7, 8)
print(ba, struct.Struct(b"<h").format)


class Record(struct.Struct):
    def first(self, data):
        return self.unpack(data)[0]


print(Record("<H").first(b"\x02\x01"), issubclass(struct.error, Exception))
try:
    struct.pack("b", 999)
except struct.error as e:
    print("caught", e)
