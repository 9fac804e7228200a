# 'u' arrays order by their raw units (signed 4-byte), units that are no characters included.
import array


def units(*codes):
    a = array.array('u')
    a.frombytes(b"".join(c.to_bytes(4, "little") for c in codes))
    return a


cases = [
    (units(0xD800), units(0x61)),
    (units(0xDFFF), units(0xE000)),
    (units(0x61), units(0x10FFFF)),
    (units(0x110000), units(0x10FFFF)),
    (units(0xFFFFFFFF), units(0x10FFFF)),
    (units(0xFFFFFFFF), units(0x110000)),
    (units(0x61, 0x110000), units(0x61)),
    (units(0x61, 0x110000), units(0x61, 0x110001)),
    (units(0x62), units(0x61, 0x110000)),
    (array.array('u', 'abc'), array.array('u', 'abd')),
    (array.array('u', ''), array.array('u', 'a')),
]
for p, q in cases:
    print(p < q, p <= q, p > q, p >= q, p == q, p != q)
print(sorted([units(0x110000), units(0x41), units(0xFFFFFFFF), units(0xD800)]) ==
      [units(0xFFFFFFFF), units(0x41), units(0xD800), units(0x110000)])
