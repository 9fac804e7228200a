# base64's Base32 family and strict Base64, array sizes, calendar.mdays, hashlib.new names,
# string.capwords.
import array
import base64
import calendar
import hashlib
import string


def show(f):
    try:
        print(repr(f()))
    except (ValueError, TypeError) as e:
        print(type(e).__name__, e)


for data in [b"", b"a", b"ab", b"abc", b"abcd", b"hello!", bytes(range(256))[:11]]:
    enc, hexenc = base64.b32encode(data), base64.b32hexencode(data)
    print(enc, hexenc, base64.b32decode(enc) == data, base64.b32hexdecode(hexenc) == data)
for text in ["ME======", "me======", "MFRA====", "M=======", "MFRGG===", "ME=====", "ME", "M1======", "========"]:
    show(lambda: base64.b32decode(text))
show(lambda: base64.b32decode("me======", casefold=True))
show(lambda: base64.b32decode("M1======", map01="L"))
show(lambda: base64.b32hexdecode("co======", casefold=True))
for text in [b"+/8=", b"+/8", b"+/8=!", b"=+/8", b"+/\n8=", b"+-8="]:
    show(lambda: base64.b64decode(text, validate=True))
print(base64.encodebytes(b"x" * 60), base64.encodebytes(b""), base64.decodebytes(b"eHh4\neA==\n"))
print(array.array("i").itemsize, array.array("d").itemsize, array.array("b").itemsize, array.array("q", [1]).typecode)
print(array.ArrayType("h", [1, 2]), isinstance(array.array("i"), array.ArrayType), array.typecodes)
print(calendar.mdays, len(calendar.mdays))
for name in ["SHA256", "sha-256", "SHA512-256", "sha512_256", "sha3_256", "SHA3-384", "blake2b", "blake2s", "BLAKE2b512", "sha512_224", "Md5"]:
    h = hashlib.new(name, b"abc")
    print(name, h.name, h.digest_size, h.block_size, h.hexdigest()[:16])
show(lambda: hashlib.new("nope"))
print(sorted(hashlib.algorithms_guaranteed - {"shake_128", "shake_256"}))
print(string.capwords("  hello   world  "), string.capwords("a-b c-d", "-"), string.capwords("ÉTÉ été"), string.capwords(""))
