# The class methods of builtin types that build a value build one of the subclass they are read
# through, from the class or from one of its values.
import datetime


class Count(int):
    pass


class Table(dict):
    pass


class Blob(bytes):
    pass


class Day(datetime.date):
    pass


class Ratio(float):
    pass


for made in [Count.from_bytes(b"\x01\x02", "big"), Count(7).from_bytes(b"\x05", "little"),
             Table.fromkeys("ab", 0), Table(z=1).fromkeys("x"), Blob.fromhex("4142"),
             Blob(b"q").fromhex("43"), Day(2024, 1, 1).fromordinal(3), Ratio.fromhex("0x1p1"),
             Ratio(1.5).fromhex("0x1.8p0")]:
    print(type(made).__name__, made)
try:
    Count(1).from_bytes(b"\x01", 1)
except TypeError as e:
    print(e)
