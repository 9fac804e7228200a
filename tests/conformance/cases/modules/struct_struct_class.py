# struct.Struct as CPython's _struct.Struct: its argument errors, its read-only format and size.
import struct
s = struct.Struct("<hi")
T = [lambda: struct.Struct(), lambda: struct.Struct(1), lambda: struct.Struct("i", "x"), lambda: struct.Struct(format="<h").size,
     lambda: s.pack(1), lambda: s.unpack(b"1"), lambda: s.unpack_from(b"123456", 1), lambda: s.pack_into(bytearray(6), 0, 1, 2),
     lambda: setattr(s, "size", 3), lambda: setattr(s, "format", "x"), lambda: s.__class__.__name__, lambda: s.__class__.__module__,
     lambda: str(type(s)), lambda: isinstance(s, struct.Struct), lambda: struct.Struct("i") == struct.Struct("i"), lambda: s.format, lambda: hasattr(s, "__dict__"),
     lambda: struct.Struct("z"), lambda: struct.Struct(b"\xff"), lambda: struct.Struct("@3x").size]
for f in T:
    try: r = f()
    except Exception as e: r = f"{type(e).__name__}: {e}"
    print(repr(r)[:200])
