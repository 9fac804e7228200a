# Encoding and decoding with the error handlers.
for enc in ["utf-8", "utf8", "latin_1", "ascii", "utf-16", "utf-32", "unicode_escape"]:
    try:
        print(enc, "aé€".encode(enc))
    except UnicodeEncodeError as e:
        print(enc, e)
for errors in ["replace", "ignore", "backslashreplace", "xmlcharrefreplace"]:
    print(errors, "é€x".encode("ascii", errors))
for data in [b"\xe2\x82x", b"\xe2\x82", b"\xff", b"a\xc3\xa9"]:
    for errors in ["strict", "replace", "backslashreplace", "surrogateescape"]:
        try:
            print(repr(data.decode("utf-8", errors)))
        except UnicodeDecodeError as e:
            print(e)
print(b"\\101\\x41\\u0041".decode("unicode_escape"))
try:
    b"a".decode("utf-16")
except UnicodeDecodeError as e:
    print(e)
