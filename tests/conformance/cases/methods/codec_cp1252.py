# Windows-1252 (cp1252, windows-1252, 1252): Latin-1 but for 0x80..0x9F, five bytes of which
# map to nothing; every error handler both ways, under the 'charmap' codec's messages.
def show(f):
    try:
        print(ascii(f()))
    except UnicodeError as e:
        print(type(e).__name__, e, ascii(e.object), e.start, e.end, e.encoding, e.reason)
    except Exception as e:
        print(type(e).__name__, e)


HANDLERS = ["strict", "ignore", "replace", "backslashreplace", "xmlcharrefreplace",
            "namereplace", "surrogateescape", "surrogatepass", "bogus"]
texts = ["plain", "", "a\u0100\u0101b", "\u20ac\u0100", "\udc81\udc82x", "\ud800",
         "\xe9\U0001f600", "\x81", "\u2122\u0178\u017e\u0152\u0153 \xff\xa0",
         "".join(chr(c) for c in range(0x7E, 0xA2))]
for s in texts:
    for errors in HANDLERS:
        show(lambda: s.encode("cp1252", errors))
for name in ["cp1252", "CP1252", "windows-1252", "Windows_1252", "1252"]:
    show(lambda: "\u20ac".encode(name))
    show(lambda: b"\x80\x9f".decode(name))
for data in [b"a\x81\x8db", b"\x90", b"\x80\x9f", b"\x9d\xff", bytes(range(0x7E, 0xA2)), b"",
             bytearray(b"\x8e\x8f")]:
    for errors in HANDLERS:
        show(lambda: data.decode("cp1252", errors))
show(lambda: str(b"\x93quoted\x94", "cp1252"))
show(lambda: bytes("\u201cquoted\u201d", "cp1252"))
