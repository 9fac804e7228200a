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
# \N{...} escapes by Unicode name, and the attributes of the UnicodeError raised.
for raw in [rb"\N{LATIN SMALL LETTER A}x", rb"\N{latin small letter a}", rb"\N{CJK UNIFIED IDEOGRAPH-4E00}",
            rb"\N{HANGUL SYLLABLE GA}", rb"\N{FOO}x", rb"\N", rb"\N{", rb"\N{ABC", rb"a\Nx", rb"\N{}"]:
    try:
        print(raw, repr(raw.decode("unicode_escape")))
    except UnicodeDecodeError as e:
        print(raw, e)
print(repr(rb"\N{FOO}x".decode("unicode_escape", "replace")), repr(rb"\N{FOO}x".decode("unicode_escape", "ignore")))
for bad in [lambda: "aé€".encode("ascii"), lambda: b"a\xff".decode("utf-8"), lambda: bytearray(b"a\xff").decode("utf-8"),
            lambda: b"\x00".decode("utf-16"), lambda: "a\U0001F600".encode("latin-1")]:
    try:
        bad()
    except UnicodeError as e:
        print(type(e).__name__, e.encoding, repr(e.object), e.start, e.end, e.reason, isinstance(e, ValueError))
