# int, float, complex, range and slice methods.
print((255).to_bytes(2, "little"), (-1).to_bytes(2, signed=True), int.from_bytes(b"\xff\xfe", "little", signed=True))
print((-7).bit_length(), (-7).bit_count(), (2).__pow__(3, 5), (3).__pow__(-1, 7), round(12350, -2))
print((0.1).as_integer_ratio(), (2.0).is_integer(), (1.0).hex(), float.fromhex("0x1.8p1"), round(2.675, 2))
print((2.5).__round__(), (-2.5).__floor__(), (2.5).__ceil__(), (-2.5).__int__(), (1 + 2j).conjugate())
print(range(0, 10, 3).index(6), range(5).count(2.0), slice(None, None, -1).indices(5))
import io
s = io.StringIO()
s.write("héllo")
s.seek(8)
s.write("x")
s.seek(1)
s.write("EE")
print(repr(s.getvalue()), s.seek(0, 2), s.tell())
