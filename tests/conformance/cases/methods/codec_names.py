# Codec names beyond the plain text codecs: utf-8-sig writes and drops the UTF-8 signature (its
# errors are UTF-8's, placed after the signature), and the bytes-to-bytes and str-to-str codecs
# (hex, base64, rot13, zlib, ...) are refused by str.encode and bytes.decode with the pointer
# to codecs.encode() and codecs.decode(), under any spelling of their names.
def show(f):
    try:
        print(ascii(f()))
    except UnicodeError as e:
        print(type(e).__name__, e, ascii(e.object), e.start, e.end)
    except Exception as e:
        print(type(e).__name__, e)


for name in ["utf-8-sig", "UTF-8-SIG", "utf_8_sig", "utf-8_sig", "utf8-sig"]:
    show(lambda: "a\xe9".encode(name))
    show(lambda: b"\xef\xbb\xbfa\xc3\xa9".decode(name))
for f in [
    lambda: "".encode("utf-8-sig"),
    lambda: b"".decode("utf-8-sig"),
    lambda: b"\xef\xbb\xbf".decode("utf-8-sig"),
    lambda: b"\xef\xbb".decode("utf-8-sig"),
    lambda: b"a\xef\xbb\xbf".decode("utf-8-sig"),
    lambda: b"\xef\xbb\xbf\xef\xbb\xbfa".decode("utf-8-sig"),
    lambda: b"\xef\xbb\xbfa\xff".decode("utf-8-sig"),
    lambda: b"a\xff".decode("utf-8-sig"),
    lambda: b"\xef\xbb\xbfa\xff".decode("utf-8-sig", "replace"),
    lambda: b"\xef\xbb\xbf\xed\xa0\x80".decode("utf-8-sig", "surrogatepass"),
    lambda: b"\xef\xbb\xbf\xff".decode("utf-8-sig", "bogus"),
    lambda: "\ud800".encode("utf-8-sig"),
    lambda: "a\ud800".encode("utf-8-sig", "surrogatepass"),
    lambda: "a\ud800".encode("utf-8-sig", "backslashreplace"),
    lambda: "\ud800".encode("utf-8-sig", "bogus"),
    lambda: str(b"\xef\xbb\xbfz", "utf-8-sig"),
    lambda: bytes("z", "utf-8-sig"),
    lambda: bytearray(b"\xef\xbb\xbfz").decode("utf-8-sig"),
]:
    show(f)
for name in ["hex", "Hex-Codec", "hex codec", "base64", "Base_64", "base64_codec", "bz2", "zip",
             "zlib", "zlib_codec", "rot13", "rot-13", "ROT_13", "uu", "uu_codec", "quopri",
             "quoted-printable", "quotedprintable", "quopri_codec", "no-such-codec"]:
    show(lambda: "ab".encode(name))
    show(lambda: b"ab".decode(name))
    show(lambda: bytes("ab", name))
    show(lambda: str(b"ab", name))
    show(lambda: b"".decode(name))
# bytes() and bytearray() read their encoding and errors as str before anything else.
for make in [bytes, bytearray]:
    for kwargs in [{"errors": None}, {"encoding": None}, {"encoding": "utf-8", "errors": None},
                   {"errors": "strict"}, {"encoding": 5}]:
        show(lambda: make("\xe9", **kwargs))
        show(lambda: make(**kwargs))
        show(lambda: make(3, **kwargs))
