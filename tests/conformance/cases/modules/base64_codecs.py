# base64: encoding and lenient decoding with the binascii.Error texts.
import base64

for data in [b"", b"a", b"ab", b"abc", b"abcd", bytes(range(256))[:40], bytearray(b"\xfb\xff")]:
    enc = base64.b64encode(data)
    print(enc, base64.b64decode(enc) == bytes(data), base64.urlsafe_b64encode(data), base64.b16encode(data))
print(base64.b64decode("YWJj"), base64.b64decode(b"YW Jj\n"), base64.b64decode(b"YQ=="), base64.b64decode(b"YWI="), base64.b64decode(b"YWJj=ZGVm"))
print(base64.urlsafe_b64decode(b"-_8="), base64.b64encode(b"\xfb\xff", altchars=b"-_"), base64.b16decode("ABCD"), base64.b16decode(b"abcd", casefold=True))
print(base64.standard_b64encode(b"x"), base64.standard_b64decode(b"eA=="))
bad = [b"YWJ", b"YW=j", b"Y", b"YWJjZA", b"!!!!"]
for b in bad:
    try:
        print(base64.b64decode(b))
    except ValueError as e:
        print(type(e).__name__, e)
for f in [lambda: base64.b64decode(b"YW!j", validate=True), lambda: base64.b16decode("abc"), lambda: base64.b16decode("ABC"), lambda: base64.b64encode("x"), lambda: base64.b64decode("é")]:
    try:
        f()
    except (ValueError, TypeError) as e:
        print(type(e).__name__, e)
