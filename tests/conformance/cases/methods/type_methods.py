# Methods read from a builtin type: class-level constructors and unbound methods.
def show(label, f):
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, type(e).__name__, e)


show("fromkeys", lambda: dict.fromkeys("ab"))
show("fromkeys value", lambda: dict.fromkeys("ab", 0))
show("fromkeys keyword", lambda: dict.fromkeys("ab", value=1))
show("fromkeys none", lambda: dict.fromkeys())
show("from_bytes", lambda: int.from_bytes(bytes([1, 0]), "little"))
show("from_bytes kw", lambda: int.from_bytes(bytes([255, 0]), byteorder="big", signed=True))
show("bool from_bytes", lambda: (bool.from_bytes(bytes([0, 2]), "big"), bool.from_bytes(b"\0", "big")))
show("bytes fromhex", lambda: bytes.fromhex("41 42"))
show("bytearray fromhex", lambda: bytearray.fromhex("4142"))
show("fromhex keyword", lambda: bytes.fromhex(string="41"))
show("maketrans", lambda: str.maketrans("ab", "cd"))
show("maketrans keyword", lambda: str.maketrans(x="ab"))
show("float fromhex", lambda: float.fromhex("0x1.8p1"))
show("float fromhex keyword", lambda: float.fromhex(s="0x1p0"))
show("upper", lambda: str.upper("abc"))
show("wrong receiver", lambda: str.upper(b"a"))
show("int receiver", lambda: list.append(5, 1))
show("bool as int", lambda: int.bit_length(True))
show("dict kinds", lambda: (dict.get({"a": 1}, "a"), set.union({1}, {2}), tuple.count((1, 1), 1)))
show("missing", lambda: int.fromhex)
show("missing 2", lambda: dict.maketrans)
for m in [dict.fromkeys, int.from_bytes, bytes.fromhex, str.maketrans, str.upper, list.append]:
    print(type(m).__name__, callable(m))
print(str.upper, list.append)
xs = []
list.append(xs, 1)
add = list.append
add(xs, 2)
print(xs, sorted(["b", "A", "c"], key=str.lower), type("a").join("-", "xy"))
print(type(5)("3"), callable(type(5)), type([])("ab"), type(1.0)("2.5"))
