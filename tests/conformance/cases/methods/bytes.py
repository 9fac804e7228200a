# bytes and bytearray methods.
b = b"a  b\x0bc"
print(b.split(), b"abc".split(None), b"a,b,c".rsplit(b",", 1), b"ab".center(5), b"a".center(4))
print(b"aaa".replace(b"a", b"b", 2), b"ab".replace(b"", b"-"), b"abc".hex(":"), bytes.fromhex("61 62"))
print(b"hello wORLD".title(), b"-12".zfill(5), b" x ".strip(), b"-".join([b"a", bytearray(b"b")]))
ba = bytearray(b"ab")
ba.extend([1, 2])
ba.append(99)
ba.insert(0, 120)
print(ba, ba.pop(), ba.upper(), ba.split(b"b"))
for bad in [lambda: ba.append(256), lambda: b"a".find("a"), lambda: b"a".center(3, b"xy")]:
    try:
        bad()
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)
table = bytes.maketrans(b"ab", b"xy")
print(b"abc".translate(table), bytearray(b"abc").translate(table, b"c"), b"abc".translate(None, b"b"))
print(b"abc".translate(table, delete=b"a"), b"".maketrans(b"a", b"b")[97], bytearray().maketrans(b"", b"")[:3])
for call in [lambda: b"abc".translate(b"x"), lambda: b"abc".translate(), lambda: b"abc".translate(table, b"", b""),
             lambda: b"abc".translate(table, foo=1), lambda: b"abc".translate("x" * 256), lambda: b"a".maketrans(b"ab", b"x"),
             lambda: b"a".maketrans("a", "b"), lambda: b"a".maketrans(b"a"), lambda: b"abc".translate(table, None)]:
    try:
        print(call())
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)
