# int() with a base out of range, however big, and decoding nothing, which CPython does
# without looking the codec or the error handler up.
class Index:
    def __index__(self):
        return 40


cases = [
    lambda: int("1", 2**70),
    lambda: int("1", -2**70),
    lambda: int("1", 2**63),
    lambda: int("1", 37),
    lambda: int("1", 1),
    lambda: int("1", Index()),
    lambda: int("1", 1.5),
    lambda: int(5, 2**70),
    lambda: int("z", 36),
    lambda: int(5, None),
    lambda: int("5", None),
    lambda: int(base=None),
    lambda: str(b"", "bad-enc"),
    lambda: str(bytearray(), "bad-enc"),
    lambda: str(memoryview(b""), "bad-enc"),
    lambda: str(b"", "utf-8", "bad-handler"),
    lambda: str(b"", errors="bad-handler"),
    lambda: b"".decode("bad-enc"),
    lambda: bytearray().decode("bad-enc", "bad-handler"),
    lambda: str(b"a", "bad-enc"),
    lambda: "".encode("bad-enc"),
    lambda: b"".decode(5),
    lambda: str(b"", 5),
    lambda: str("", "bad-enc"),
    lambda: b"\xff".decode("utf-8", "bad-handler"),
    lambda: str(set(), "\0"),
    lambda: str(1, errors="x\0"),
    lambda: str(b"a", "utf-8", "\0"),
]
for case in cases:
    try:
        print(repr(case()))
    except Exception as e:
        print(type(e).__name__, e)
