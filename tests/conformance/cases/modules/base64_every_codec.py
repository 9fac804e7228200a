# Every Base64, Base32, Base16 and Base85 encoder and decoder over short inputs and a bytes of
# every value, with the options and the errors of bad input.
import base64
for data in [b'', b'a', b'ab', b'abc', b'abcd', b'\x00\x00\x00\x00xy', b'    \xe9\xff' * 7, bytes(range(256))]:
    print(base64.b64encode(data), base64.b64encode(data, b'-_'), base64.urlsafe_b64encode(data), base64.standard_b64encode(data), base64.b32encode(data), base64.b32hexencode(data), base64.b16encode(data))
    print(base64.a85encode(data), base64.a85encode(data, foldspaces=True, wrapcol=7, pad=True, adobe=True), base64.b85encode(data), base64.b85encode(data, pad=True), base64.encodebytes(data * 3))
    assert base64.b64decode(base64.b64encode(data)) == data and base64.b32decode(base64.b32encode(data)) == data and base64.b16decode(base64.b16encode(data)) == data
    assert base64.a85decode(base64.a85encode(data, adobe=True), adobe=True) == data and base64.b85decode(base64.b85encode(data)) == data
    assert base64.decodebytes(base64.encodebytes(data)) == data and base64.urlsafe_b64decode(base64.urlsafe_b64encode(data)) == data
print(base64.b64decode(b'YW*Jj\nZA=='), base64.b64decode('YWJj-_8=', b'-_'), base64.b32decode(b'me======', casefold=True), base64.b32decode(b'ME1A====', map01=b'L'), base64.b16decode(b'4a6b', casefold=True), base64.a85decode(b'z y', foldspaces=True), base64.b32hexdecode(b'C5H66==='))
for bad in [lambda: base64.b64decode(b'YWJ'), lambda: base64.b64decode(b'Y'), lambda: base64.b64decode(b'YW=J', validate=True), lambda: base64.b32decode(b'ME======x'), lambda: base64.b16decode(b'4G'), lambda: base64.b16decode(b'414'), lambda: base64.b85decode(b'|NsC1~'), lambda: base64.a85decode(b'az'), lambda: base64.b85decode(b'~~~~~')]:
    try:
        print(bad())
    except Exception as e:
        print(type(e).__name__, e)
