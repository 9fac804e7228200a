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
