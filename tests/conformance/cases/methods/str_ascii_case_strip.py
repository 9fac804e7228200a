# strip and case mapping over ASCII text, beside non-ASCII text and characters.
words = ["  Hello, World!  ", "\t\x0b\x1c data \x1f\n", "...x..", "", "ABCxyz[`{@", "Straße", "é."]
for w in words:
    print(repr(w.strip()), repr(w.strip(".,! ")), repr(w.lstrip(" H")), repr(w.rstrip("!\n ")))
    print(repr(w.lower()), repr(w.upper()), repr(w.casefold()), repr(w.strip("é")))
print("ZZ".lower() == "zz", "abc".strip("") == "abc", "a\x00b\x00".strip("\x00"))
