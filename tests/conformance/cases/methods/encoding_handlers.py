# Every codec with every error handler, encoding and decoding, against CPython's texts.
for enc in ["utf-8", "ascii", "latin-1", "utf-16", "utf-16-le", "utf-16-be", "utf-32", "utf-32-be", "unicode_escape", "raw_unicode_escape", "UTF8", "Latin_1", "iso-8859-1", "u8", "U16"]:
    for errors in ["strict", "ignore", "replace", "backslashreplace", "xmlcharrefreplace", "namereplace", "surrogateescape"]:
        for t in ["aé€𝐀"]:
            try:
                print(enc, errors, t.encode(enc, errors))
            except Exception as e:
                print(enc, errors, type(e).__name__, e)
blobs = [b"a\xe9\xff\xfe", b"\xf0\x9f\x98", b"\xed\xa0\x80x", b"\x00\xd8\x00", b"\xff\xfe\x00\x00a", b"\\x4g\\u12", b"\x80abc"]
for enc in ["utf-8", "ascii", "latin-1", "utf-16", "utf-16-be", "utf-32", "utf-32-le", "unicode_escape", "raw_unicode_escape"]:
    for errors in ["strict", "ignore", "replace", "backslashreplace", "surrogateescape"]:
        for b in blobs:
            try:
                r = b.decode(enc, errors)
                print(enc, errors, ascii(r))
            except Exception as e:
                print(enc, errors, type(e).__name__, e)
for errors in ["xmlcharrefreplace", "namereplace"]:
    try:
        print(b"a\xff".decode("utf-8", errors))
    except Exception as e:
        print(type(e).__name__, e)
print("\x00\x7f\U000e0001\ue000".encode("ascii", "namereplace"))
print("\udc80\udcff".encode("utf-8", "surrogateescape"), "\udc80".encode("latin-1", "surrogateescape"))
for bad in ["a\udc80é", "\udc7f"]:
    try:
        print(bad.encode("ascii", "surrogateescape"))
    except UnicodeEncodeError as e:
        print(e)
